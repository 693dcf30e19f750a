// The press rhythm of the yardstick bots, as a program driving arena-sim through its pipe would
// press: one frame down, one frame up, and at least three more frames before the next press.
#pragma once
#include <cstdint>

#include "game/player_command.h"

// Frames from one press to the earliest next: the press, the release and three frames of waiting.
inline constexpr std::int32_t kRhythmGapFrames = 5;

// One bot's place in its rhythm.
struct PressRhythm {
    std::int32_t framesSincePress;  // unpaused frames since the last press
};

// Counts one unpaused frame; whether a press may be made in it.
bool rhythmAllows(PressRhythm& rhythm);

// The command of a frame that presses the left (`left`) or the right control, noted as a press.
PlayerCommand rhythmPress(PressRhythm& rhythm, bool left);

// A rhythm as at a match's start: a press may come at once.
inline constexpr PressRhythm kFreshRhythm = {kRhythmGapFrames};
