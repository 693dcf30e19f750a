// A real GL rendering context with no window system: SDL's offscreen video driver on EGL (Mesa's
// llvmpipe where there is no GPU). For render tests, texture tests and arena-sim --render.
#pragma once
#include <cstdint>

namespace platform {

// Makes a compatibility-profile context on a hidden width x height surface (RGBA, 16-bit depth,
// double buffered) and makes it current. False when none can be had; offscreenContextError()
// then says why.
bool createOffscreenContext(std::int32_t width, std::int32_t height);

// Moves the context to a new hidden surface of width x height. False when that surface cannot
// be made (offscreenContextError() says why); the old surface then stays current.
bool resizeOffscreenContext(std::int32_t width, std::int32_t height);

// One line saying why the last create or resize failed; empty when it succeeded.
const char* offscreenContextError();

// Presents the back buffer (reads of the front buffer see the last frame).
void swapOffscreenContext();

void destroyOffscreenContext();

}  // namespace platform
