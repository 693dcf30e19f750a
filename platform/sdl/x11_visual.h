// The X visual of the game's window, chosen so its depth buffer has exactly the bits asked for.
#pragma once
#include <cstdint>

namespace platform::sdl {

// On SDL's X11 driver, finds a double-buffered true-colour GLX config with exactly
// `depthBits` depth bits, `colourBits` per colour component, no stencil and no multisampling,
// and asks SDL to make the window on its visual. Returns false (and leaves SDL to choose, with
// at least those bits) on any other driver or when the server has no such config.
bool chooseExactDepthVisual(std::int32_t depthBits, std::int32_t colourBits, bool doubleBuffer);

}  // namespace platform::sdl
