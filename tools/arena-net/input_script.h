// The scripted players of arena-net and the online tests: each player's input in every step of
// a match, the same in every run and on both machines.
#pragma once
#include <cstdint>

#include "net/step_input.h"

// What the scripted players do besides turning now and then, looking about and zooming.
struct InputScript {
    std::int64_t resumeStep;     // player 1 presses the pause key: the match resumes (negative:
                                 // never)
    std::int64_t pauseStep;      // player 1 pauses for a while from here (negative: never)
    std::int64_t straightAfter;  // player 2 stops turning from here on (negative: never)
};

// Player `player`'s input in step `step` of `script`.
StepInput scriptedInput(const InputScript& script, int player, std::int64_t step);

// Player `player`'s camera choice in step `step` for the sync test: every few hundred steps a
// mode in turn, the snap camera turned on and off with every other choice; kCameraKept between.
std::uint8_t cameraPick(int player, std::int64_t step);
