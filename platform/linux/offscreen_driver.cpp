// SDL's offscreen driver makes its GL context on EGL and needs no display.
#include "platform/offscreen_driver.h"

#include <cstdlib>

namespace platform {

void chooseOffscreenDriver() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

}  // namespace platform
