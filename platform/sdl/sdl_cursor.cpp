// The mouse cursor on SDL: the window system's display count kept here, and confinement as
// window grab with relative mouse mode (hidden, every motion reaching the game).
#include <SDL.h>

#include "platform/cursor.h"
#include "platform/sdl/sdl_menu_bar.h"
#include "platform/sdl/sdl_window_state.h"

namespace {

// The display count: 0 at program start, the cursor shown while it is 0 or more.
std::int32_t displayCount = 0;

// Whether clipCursor last confined the cursor.
bool confined = false;

}  // namespace

namespace platform {

std::int32_t showCursor(bool show) {
    displayCount += show ? 1 : -1;
    SDL_ShowCursor(displayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return displayCount;
}

void clipCursor(const ScreenRect* rect) {
    const SDL_bool confine = rect ? SDL_TRUE : SDL_FALSE;
    confined = rect != nullptr;
    if (SDL_Window* window = sdl::gameWindow()) SDL_SetWindowGrab(window, confine);
    SDL_SetRelativeMouseMode(confine);
    // While play holds the mouse, clicks are turns, not menu choices.
    sdl::setMenuBarMouse(!rect);
}

std::int32_t cursorDisplayCount() {
    return displayCount;
}

bool cursorConfined() {
    return confined;
}

}  // namespace platform
