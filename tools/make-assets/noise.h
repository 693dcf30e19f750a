// Seeded randomness for the generated images and sounds: the same numbers on every run and machine.
#pragma once
#include <cstdint>

// A small xorshift generator; never use a seed of 0.
struct Random {
    std::uint32_t state;
    // The next 32 raw bits.
    std::uint32_t nextBits();
    // Uniform in [0, 1).
    float next();
    // Uniform in [low, high).
    float between(float low, float high) { return low + (high - low) * next(); }
};

// Smooth value noise in [0, 1] at (x, y), one lattice cell per unit, fixed by `seed`.
float valueNoise(float x, float y, std::uint32_t seed);

// Value noise summed over `octaves` octaves, each twice as fine and half as strong; in [0, 1].
float fractalNoise(float x, float y, int octaves, std::uint32_t seed);
