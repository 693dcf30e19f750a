// The border between the SDL platform and the game, pass by pass: the counter reading the whole
// pass sees, and the messages from outside, both handed to the replay recorder as they go up.
#pragma once
#include <cstdint>

#include "platform/messages.h"

namespace platform::sdl {

// Starts a pass once the window system's events are in: takes the counter reading that every
// read in this pass gives, and tells the recorder.
void beginPass();

// The counter as the game reads it: the pass's reading, or before the first pass the reading
// taken at the game's first read.
std::int64_t passCounter();

// Posts a message from outside the game (window system, menu bar) and records it.
void deliverMessage(const Message& message);

}  // namespace platform::sdl
