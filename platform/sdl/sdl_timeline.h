// The timeline drawn with Dear ImGui along the bottom of the window, inside the menu bar's
// frame, and its keys.
#pragma once
#include <cstdint>

namespace platform::sdl {

// Draws the timeline shown, if any; call between the menu bar's ImGui NewFrame and Render.
void drawTimeline();

// Takes key `sym` (an SDL key code) as a timeline key while a timeline is shown: true when it
// was one (the arrows, Home, End, T), and it goes no further.
bool timelineKey(std::int32_t sym);

}  // namespace platform::sdl
