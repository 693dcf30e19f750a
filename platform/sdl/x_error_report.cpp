// The X error handler of the window's set-up. Xlib's default handler prints several lines of
// raw request numbers and exits; this one says the same in one line of the game's own first.
#include "platform/sdl/x_error_report.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The handler that was installed before ours; set by startReportingXErrors, put back by
// stopReportingXErrors.
XErrorHandler previousHandler = nullptr;
bool reporting = false;

// Exit status of a program that could not set up its window, as main reports it too.
constexpr int kExitNoWindow = 1;

int reportAndExit(Display* display, XErrorEvent* error) {
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr,
                 "cycle-arena: the display refused to set up the window's OpenGL (X request %d.%d:"
                 " %s); the GL driver may not work with this display\n",
                 static_cast<int>(error->request_code), static_cast<int>(error->minor_code), text);
    // Deliberate: Xlib's own handler ends the program here too; going on would run into a
    // half-made context.
    std::exit(kExitNoWindow);
}

}  // namespace

namespace platform::sdl {

void startReportingXErrors() {
    if (reporting) return;
    previousHandler = XSetErrorHandler(reportAndExit);
    reporting = true;
}

void stopReportingXErrors() {
    if (!reporting) return;
    XSetErrorHandler(previousHandler);
    previousHandler = nullptr;
    reporting = false;
}

}  // namespace platform::sdl
