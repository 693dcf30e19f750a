// The window procedure: creation and destruction of the rendering context, size changes, the
// pause and quit keys and every menu command, applied between two frames.
#pragma once
#include <cstdint>

#include "platform/messages.h"

// Handles one message of the window (every kind but Quit, which ends the main loop before it
// gets here). Always 0.
std::int32_t windowProcedure(const platform::Message& message);
