// On Windows SDL chooses the window's pixel format itself (WGL, at least the bits asked for);
// no hint lets the game name one, so it is left to SDL.
#include "platform/sdl/x11_visual.h"

namespace platform::sdl {

bool chooseExactDepthVisual(std::int32_t, std::int32_t, bool) {
    return false;
}

}  // namespace platform::sdl
