// The model window: always made, with a fixed place on the screen and a caption that is only
// remembered. Its rendering context is only a flag, or in render mode a real offscreen GL context
// of the client size. Nothing is shown.
#include <GL/gl.h>

#include <algorithm>
#include <string>

#include "platform/messages.h"
#include "platform/offscreen_context.h"
#include "platform/sim/sim_platform.h"
#include "platform/window.h"

namespace {

// Where the window stands on the screen, outer size 640 x 480.
constexpr platform::ScreenRect kWindowRect = {0, 0, 640, 480};

// A true-colour format: no palette.
constexpr platform::PixelFormatInfo kTrueColour = {false, 32, 8, 16, 8, 8, 8, 0};

// Bytes per pixel of a read-back client image (RGB).
constexpr std::size_t kImageChannels = 3;

std::string title;
std::int32_t clientWidth = 640;
std::int32_t clientHeight = 460;
bool renderMode = false;
bool realContext = false;  // an offscreen context exists (render mode only)

// A GL surface cannot be empty: an empty client area keeps a one-pixel surface.
std::int32_t surfaceSide(std::int32_t side) {
    return std::max<std::int32_t>(side, 1);
}

void dropRealContext() {
    if (realContext) platform::destroyOffscreenContext();
    realContext = false;
}

}  // namespace

namespace sim {

void resetWindow(std::int32_t width, std::int32_t height) {
    dropRealContext();
    title.clear();
    clientWidth = width;
    clientHeight = height;
}

const std::string& windowTitle() {
    return title;
}

void resizeClient(std::int32_t width, std::int32_t height) {
    clientWidth = width;
    clientHeight = height;
    if (realContext) platform::resizeOffscreenContext(surfaceSide(width), surfaceSide(height));
    platform::postMessage({platform::MessageKind::Size, 0, width, height});
}

void setRenderMode(bool on) {
    renderMode = on;
}

ClientImage readClientImage() {
    ClientImage image;
    if (!realContext || clientWidth <= 0 || clientHeight <= 0) return image;
    image.width = clientWidth;
    image.height = clientHeight;
    const std::size_t row = static_cast<std::size_t>(clientWidth) * kImageChannels;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(clientHeight));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // swapBuffers presented the frame: the front buffer holds it.
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, clientWidth, clientHeight, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom of the window; images start at the top.
    image.rgb.resize(bottomUp.size());
    for (std::int32_t y = 0; y < clientHeight; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * (clientHeight - 1 - y)),
                    row, image.rgb.begin() + static_cast<std::ptrdiff_t>(row * y));
    }
    return image;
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
    if (!renderMode) return true;
    realContext =
        platform::createOffscreenContext(surfaceSide(clientWidth), surfaceSide(clientHeight));
    return realContext;
}

void deleteRenderContext() {
    dropRealContext();
}

PixelFormatInfo describePixelFormat() {
    return kTrueColour;
}

void swapBuffers() {
    if (realContext) platform::swapOffscreenContext();
}

void setWindowTitle(const char* windowTitle) {
    title = windowTitle;
}

// The model window shows no icon.
void setWindowIcon(const std::uint8_t*, std::int32_t) {}

ScreenRect windowRect() {
    return kWindowRect;
}

void destroyWindow() {
    dropRealContext();
}

void pumpEvents() {}

}  // namespace platform
