// Quadruple precision carries 60 bits beyond a double; rounding it is the correct rounding of the
// true value unless the value lies within a few of its ulps of a midpoint between two doubles.
#include "tests/trig_reference.h"

#include <quadmath.h>

#include <bit>
#include <cmath>

#include "game/world.h"

namespace {

__extension__ typedef __float128 Quad;

// Quadruple ulps, relative, allowed for the library's own error: 2^-108.
constexpr double kQuadTolerance = 0x1p-108;

// Turns of 90 degrees a heading may hold, either way: far more than a game gives.
constexpr std::int64_t kMostQuarterTurns = 1000000;

// Float exponents of the camera angles sampled: 2^-20 to 2^14 radians.
constexpr int kLeastCameraExponent = -20;
constexpr int kMostCameraExponent = 14;

constexpr double kTwoTurns = 4 * 3.14159265358979323846;

double rounded(Quad value, bool& decided) {
    const double nearest = static_cast<double>(value);
    const Quad slack = (value < 0 ? -value : value) * kQuadTolerance;
    decided = static_cast<double>(value + slack) == nearest &&
              static_cast<double>(value - slack) == nearest;
    return nearest;
}

}  // namespace

double referenceSin(double x, bool& decided) {
    return rounded(sinq(x), decided);
}

double referenceCos(double x, bool& decided) {
    return rounded(cosq(x), decided);
}

const char* trigRangeName(TrigRange range) {
    switch (range) {
        case TrigRange::Heading:
            return "headings";
        case TrigRange::HalfCameraAngle:
            return "half camera angles";
        case TrigRange::TwoTurns:
            return "two turns";
        case TrigRange::AnyDouble:
            return "any double";
    }
    return "";
}

double randomArgument(TrigRange range, std::mt19937_64& random) {
    switch (range) {
        case TrigRange::Heading: {
            std::uniform_int_distribution<std::int64_t> turns(-kMostQuarterTurns,
                                                              kMostQuarterTurns);
            const float heading = 90.0f * static_cast<float>(turns(random));
            return heading * kRadiansPerDegree;
        }
        case TrigRange::HalfCameraAngle: {
            std::uniform_int_distribution<int> exponent(kLeastCameraExponent, kMostCameraExponent);
            const float mantissa = std::uniform_real_distribution<float>(1.0f, 2.0f)(random);
            const float angle = std::ldexp(mantissa, exponent(random));
            return ((random() & 1) != 0 ? -angle : angle) / 2.0;
        }
        case TrigRange::TwoTurns:
            return std::uniform_real_distribution<double>(-kTwoTurns, kTwoTurns)(random);
        case TrigRange::AnyDouble:
            for (;;) {
                const double x = std::bit_cast<double>(random());
                if (std::isfinite(x)) return x;
            }
    }
    return 0.0;
}
