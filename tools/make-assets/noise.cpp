// Seeded randomness: xorshift32 for sequences, an integer hash on the lattice for noise.
#include "tools/make-assets/noise.h"

#include <cmath>

namespace {

// Turns lattice points and a seed into repeatable values and blends them into smooth noise.
// fractalNoise calls valueNoise once per octave, which mixes the hashed values of the four corners
// around the point. Random is separate: it carries its state from call to call, so its numbers
// depend on call order, while the noise depends on its arguments alone.
float latticeValue(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

float smooth(float t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

std::uint32_t Random::nextBits() {
    // A state of 0 would stay 0 through all three shifts.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

float Random::next() {
    // 24 bits fit a float exactly, so the result never rounds up to 1.
    return static_cast<float>(nextBits() >> 8) / static_cast<float>(1u << 24);
}

float valueNoise(float x, float y, std::uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    const float bottom =
        latticeValue(ix, iy, seed) * (1 - tx) + latticeValue(ix + 1, iy, seed) * tx;
    const float top =
        latticeValue(ix, iy + 1, seed) * (1 - tx) + latticeValue(ix + 1, iy + 1, seed) * tx;
    return bottom * (1 - ty) + top * ty;
}

float fractalNoise(float x, float y, int octaves, std::uint32_t seed) {
    float sum = 0, strength = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(x, y, seed + static_cast<std::uint32_t>(i)) * strength;
        total += strength;
        x *= 2, y *= 2, strength /= 2;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75; dividing by that keeps the sum within 0 to 1.
    return sum / total;
}
