// Uniform draws from the seeded generator. The engine's output is fixed by the standard; the
// standard distributions are not, so the conversion to [0, 1) is done here.
#include "computer/random.h"

namespace {

// The 53 high bits of a draw fill a double's mantissa exactly.
constexpr int kMantissaBits = 53;
constexpr double kMantissaScale = 1.0 / static_cast<double>(std::uint64_t{1} << kMantissaBits);

}  // namespace

double drawUniform(ChanceSource& chance) {
    return static_cast<double>(chance.engine() >> (64 - kMantissaBits)) * kMantissaScale;
}

double drawBetween(ChanceSource& chance, double least, double most) {
    return least + (most - least) * drawUniform(chance);
}
