// The SDL cursor's own door for the playback: what the window does with the pointer follows the
// game's display count and confinement, except while a replay is watched.
#pragma once

namespace platform::sdl {

// Whether the window holds the pointer for play (grabbed, hidden, every motion the game's): the
// menu bar then ignores the mouse and keeps its menus shut.
bool pointerHeld();

// Puts the game's cursor state on the window as it stands: at the start and end of a watching
// and when one is taken over.
void applyCursorToWindow();

}  // namespace platform::sdl
