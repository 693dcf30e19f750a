// Starting and stopping the game's devices, sounds and cycle models, once per run.
#pragma once
#include <cstdint>

// Sound device, input devices, the nine sounds with their settings and, when frames draw, the
// two cycle models. Checks nothing: a missing device or sound
// stays idle or silent. Always 1.
std::int32_t initGame();

// Stops and releases the sounds and the sound device, releases the input devices and, when
// frames draw, deletes the cycle models. Always 1.
std::int32_t shutdownGame();
