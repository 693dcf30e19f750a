// The mouse cursor: a display count (shown while >= 0) and a confinement rectangle.
#pragma once
#include <cstdint>

namespace platform {

// A rectangle in screen pixels; right and bottom lie just outside.
struct ScreenRect {
    std::int32_t left, top, right, bottom;
};

// Adds 1 (show) or takes 1 away (hide) from the display count; returns the new count.
std::int32_t showCursor(bool show);

// Confines the cursor to `rect`, or frees it when `rect` is null.
void clipCursor(const ScreenRect* rect);

// The display count as showCursor last left it (0 at program start).
std::int32_t cursorDisplayCount();

// Whether the cursor is confined now.
bool cursorConfined();

}  // namespace platform
