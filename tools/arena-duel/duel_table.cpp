// The Wilson score interval: unlike the normal approximation it stays inside 0..1 and holds for
// shares near 0 or 1, which is where a good driver against a weak one lands.
#include "duel_table.h"

#include <cmath>

namespace {

// The normal quantile of a two-sided 95 % interval.
constexpr double kZ95 = 1.959963984540054;

}  // namespace

ShareInterval wilsonInterval(int wins, int trials) {
    if (trials <= 0) return {0.0, 1.0};
    const double n = trials;
    const double p = wins / n;
    const double z2 = kZ95 * kZ95;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = kZ95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    return {centre - half, centre + half};
}
