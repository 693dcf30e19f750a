// A line of the game's own when the X server refuses a request while the window and its OpenGL
// context are set up (a GL driver failing inside GLX): Xlib would print its raw report and end
// the program without a word from the game.
#pragma once

namespace platform::sdl {

// From now until stopReportingXErrors, an X error ends the program with status 1 and one line
// on stderr naming the refused request, as Xlib's own handler would end it.
void startReportingXErrors();

// Puts back the error handler that was there before startReportingXErrors.
void stopReportingXErrors();

}  // namespace platform::sdl
