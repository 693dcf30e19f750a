// Which of SDL's video drivers carries the offscreen GL context.
#pragma once

namespace platform {

// Before SDL's video starts: names the driver the offscreen context is made on, unless the
// caller chose one in SDL_VIDEODRIVER.
void chooseOffscreenDriver();

}  // namespace platform
