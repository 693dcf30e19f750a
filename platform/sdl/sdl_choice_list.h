// The list to choose one row from (offerChoice), as the menu bar draws it.
#pragma once

namespace platform::sdl {

// Draws the offered list's popup while it is open; call it inside the menu bar's ImGui frame.
void drawChoiceList();

}  // namespace platform::sdl
