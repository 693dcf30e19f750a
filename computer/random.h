// The computer players' one source of chance: a seeded generator, so a match with the same seed
// and inputs plays the same every time.
#pragma once
#include <cstdint>
#include <random>

// The generator both computer seats draw from. Seeded by seedComputerPlayers (1 at program
// start); drawn only by the computer seats' decisions.
struct ChanceSource {
    std::mt19937_64 engine;
};

// A uniform draw in [0, 1); the same sequence for the same seed on every machine.
double drawUniform(ChanceSource& chance);

// A uniform draw in [least, most).
double drawBetween(ChanceSource& chance, double least, double most);
