// The model cursor: a display count and a confinement flag, as the scenario runner prints them.
#include "platform/cursor.h"
#include "platform/sim/sim_platform.h"

namespace {
std::int32_t displayCount = 0;
bool clipped = false;
}  // namespace

namespace sim {
void resetCursor() {
    displayCount = 0;
    clipped = false;
}
std::int32_t cursorCount() {
    return displayCount;
}
bool cursorClipped() {
    return clipped;
}
}  // namespace sim

namespace platform {
std::int32_t showCursor(bool show) {
    displayCount += show ? 1 : -1;
    return displayCount;
}
void clipCursor(const ScreenRect* rect) {
    clipped = rect != nullptr;
}
std::int32_t cursorDisplayCount() {
    return displayCount;
}
bool cursorConfined() {
    return clipped;
}
}  // namespace platform
