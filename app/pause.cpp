// Esc's pause and the cursor that goes with it: hidden and confined while playing, shown and
// free while paused.
#include "app/pause.h"

#include <cstdint>

#include "app/shell_state.h"
#include "game/game_state.h"
#include "platform/cursor.h"
#include "platform/window.h"

namespace {

// The cursor is confined to the window rectangle shrunk by these many pixels (the top keeps
// the caption and the menu bar clear).
constexpr std::int32_t kClipInsetLeft = 10;
constexpr std::int32_t kClipInsetTop = 50;
constexpr std::int32_t kClipInsetRight = 10;
constexpr std::int32_t kClipInsetBottom = 10;

// The cursor hidden and confined for play, or shown and free for a pause; false when the
// cursor state is neither. Each change moves the display count by two, so the cursor is hidden
// exactly while playing.
bool toggleCursor() {
    if (shellState.cursorReleased == 1) {
        shellState.cursorReleased = 0;
        platform::showCursor(false);
        platform::ScreenRect clip = platform::windowRect();
        clip.bottom -= kClipInsetBottom;
        clip.top += kClipInsetTop;
        clip.left += kClipInsetLeft;
        clip.right -= kClipInsetRight;
        shellState.cursorClip = clip;
        platform::clipCursor(&shellState.cursorClip);
        platform::showCursor(false);
        return true;
    }
    if (shellState.cursorReleased == 0) {
        shellState.cursorReleased = 1;
        platform::showCursor(true);
        platform::clipCursor(nullptr);
        platform::showCursor(true);
        return true;
    }
    return false;
}

}  // namespace

void togglePause() {
    if (toggleCursor()) gameState.paused = shellState.cursorReleased == 1;
}

void pausePlay() {
    if (shellState.cursorReleased == 0) togglePause();
}

void matchCursorToPause() {
    const bool released = shellState.cursorReleased == 1;
    if (gameState.paused != released) toggleCursor();
}
