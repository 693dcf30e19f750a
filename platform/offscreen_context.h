// A real GL rendering context with no window system: SDL's offscreen video driver on EGL (Mesa's
// llvmpipe where there is no GPU). For render tests, texture tests and arena-sim --render.
#pragma once
#include <cstdint>

namespace platform {

// Makes a compatibility-profile context on a hidden width x height surface (RGBA, 16-bit depth,
// double buffered) and makes it current. False, with a line on stderr, when none can be had.
bool createOffscreenContext(std::int32_t width, std::int32_t height);

// Resizes the hidden surface to width x height.
void resizeOffscreenContext(std::int32_t width, std::int32_t height);

// Presents the back buffer (reads of the front buffer see the last frame).
void swapOffscreenContext();

void destroyOffscreenContext();

}  // namespace platform
