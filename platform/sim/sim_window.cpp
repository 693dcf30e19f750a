// The model window: always made, with a fixed place on the screen, a caption that is only
// remembered and a rendering context that is only a flag. Nothing is shown or drawn.
#include <string>

#include "platform/messages.h"
#include "platform/sim/sim_platform.h"
#include "platform/window.h"

namespace {

// Where the window stands on the screen, outer size 640 x 480.
constexpr platform::ScreenRect kWindowRect = {0, 0, 640, 480};

// A true-colour format: no palette.
constexpr platform::PixelFormatInfo kTrueColour = {false, 32, 8, 16, 8, 8, 8, 0};

std::string title;
std::int32_t clientWidth = 640;
std::int32_t clientHeight = 460;

}  // namespace

namespace sim {
void resetWindow(std::int32_t width, std::int32_t height) {
    title.clear();
    clientWidth = width;
    clientHeight = height;
}
const std::string& windowTitle() {
    return title;
}
}  // namespace sim

namespace platform {

bool createWindow(const char* windowTitle, std::int32_t, std::int32_t, const MenuEntry*,
                  std::int32_t) {
    title = windowTitle;
    postMessage({MessageKind::Size, 0, clientWidth, clientHeight});
    return true;
}

bool createRenderContext(const ContextRequest&) {
    return true;
}

void deleteRenderContext() {}

PixelFormatInfo describePixelFormat() {
    return kTrueColour;
}

void swapBuffers() {}

void setWindowTitle(const char* windowTitle) {
    title = windowTitle;
}

ScreenRect windowRect() {
    return kWindowRect;
}

void destroyWindow() {}

void pumpEvents() {}

}  // namespace platform
