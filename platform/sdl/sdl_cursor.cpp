// The mouse cursor on SDL: the window system's display count kept here, and confinement as
// window grab with relative mouse mode (hidden, every motion reaching the game).
//
// Deliberate: while a replay is watched, the pointer is the watcher's. The recorded run's shows,
// hides and confinements are counted as the run made them (the game reads them back, and a seek
// restores them), but the window neither hides nor grabs the pointer: the recorded mouse steers
// the watched run, and the live one is free for the menu bar and the timeline. Taking over gives
// the window the run's state as it stands.
#include "platform/sdl/sdl_cursor.h"

#include <SDL.h>

#include "platform/cursor.h"
#include "platform/sdl/sdl_playback_state.h"
#include "platform/sdl/sdl_window_state.h"

namespace {

// The display count: 0 at program start, the cursor shown while it is 0 or more.
std::int32_t displayCount = 0;

// Whether clipCursor last confined the cursor.
bool confined = false;

void showOnWindow() {
    const bool shown = displayCount >= 0 || platform::sdl::playback.active;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void confineOnWindow() {
    const SDL_bool grab = platform::sdl::pointerHeld() ? SDL_TRUE : SDL_FALSE;
    if (SDL_Window* window = platform::sdl::gameWindow()) SDL_SetWindowGrab(window, grab);
    SDL_SetRelativeMouseMode(grab);
}

}  // namespace

namespace platform {

std::int32_t showCursor(bool show) {
    displayCount += show ? 1 : -1;
    showOnWindow();
    return displayCount;
}

void clipCursor(const ScreenRect* rect) {
    confined = rect != nullptr;
    confineOnWindow();
}

std::int32_t cursorDisplayCount() {
    return displayCount;
}

bool cursorConfined() {
    return confined;
}

namespace sdl {

bool pointerHeld() {
    return confined && !playback.active;
}

void applyCursorToWindow() {
    showOnWindow();
    confineOnWindow();
}

}  // namespace sdl

}  // namespace platform
