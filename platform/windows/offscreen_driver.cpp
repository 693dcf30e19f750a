// SDL's offscreen driver has no GL on Windows (no EGL there): the context is made on a hidden
// window of the ordinary driver instead.
#include "platform/offscreen_driver.h"

namespace platform {

void chooseOffscreenDriver() {}

}  // namespace platform
