// F12: the window as the player sees it, menu bar included, saved as a PNG in the user's
// pictures folder under cycle-arena/, named by the date and time. A screenshot is of the window,
// not of the game: it never reaches the message queue, so no replay records it and watching one
// takes none.
#pragma once

namespace platform::sdl {

// F12 went down: the next present saves the window.
void askForScreenshot();

// At a present, after the menu bar is drawn and before the buffers swap: reads the window's
// pixels when a screenshot was asked for and hands them to the writing thread; tells what a
// finished write did (a line in the menu bar and on stderr).
void saveAskedScreenshot();

// Whether a write has finished and is not yet told: the window must be drawn again to tell it.
bool screenshotToTell();

// Waits for a write in progress and tells it: the window is going.
void finishScreenshot();

}  // namespace platform::sdl
