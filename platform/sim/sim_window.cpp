// The model window: always made, with a fixed place on the screen and a caption that is only
// remembered. Its rendering context is only a flag, or in render mode a real offscreen GL context
// of the client size. Nothing is shown.
#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <utility>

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
bool dialogOpen = false;
sim::AskedText asked;
// The text given with OK and not yet taken.
bool textGiven = false;
std::string givenText;
// What dropOnWindow dropped and takeDrop has not taken.
bool dropped = false;
platform::Drop droppedItem;
// The size of the offscreen surface as made, in pixels: what a read-back can hold.
std::int32_t surfaceWidth = 0;
std::int32_t surfaceHeight = 0;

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
    asked = {};
    textGiven = false;
    givenText.clear();
    dropped = false;
    clientWidth = width;
    clientHeight = height;
}

const std::string& windowTitle() {
    return title;
}

const AskedText& askedText() {
    return asked;
}

void giveText(const std::string& text) {
    if (!asked.open) return;
    asked.open = false;
    textGiven = true;
    givenText = text;
}

void cancelText() {
    asked.open = false;
}

bool pickTextChoice(std::size_t row) {
    if (!asked.open || row >= asked.choices.size()) return false;
    giveText(asked.choices[row].text);
    return true;
}

void dropOnWindow(const platform::Drop& drop) {
    if (dropped) return;
    dropped = true;
    droppedItem = drop;
}

bool resizeClient(std::int32_t width, std::int32_t height) {
    if (realContext) {
        if (!platform::resizeOffscreenContext(surfaceSide(width), surfaceSide(height))) {
            return false;
        }
        surfaceWidth = surfaceSide(width);
        surfaceHeight = surfaceSide(height);
    }
    clientWidth = width;
    clientHeight = height;
    platform::postMessage({platform::MessageKind::Size, 0, width, height});
    return true;
}

void setRenderMode(bool on) {
    renderMode = on;
}

ClientImage readClientImage() {
    ClientImage image;
    if (!realContext || clientWidth <= 0 || clientHeight <= 0) return image;
    // Never more than the surface holds, whatever the client size says.
    const std::int32_t width = std::min(clientWidth, surfaceWidth);
    const std::int32_t height = std::min(clientHeight, surfaceHeight);
    const std::size_t row = static_cast<std::size_t>(width) * kImageChannels;
    image.rgb.resize(row * static_cast<std::size_t>(height));
    image.width = width;
    image.height = height;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // swapBuffers presented the frame: the front buffer holds it.
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
    // GL counts rows from the bottom of the window; images start at the top.
    for (std::int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(image.rgb.begin() + static_cast<std::ptrdiff_t>(row * top),
                         image.rgb.begin() + static_cast<std::ptrdiff_t>(row * (top + 1)),
                         image.rgb.begin() + static_cast<std::ptrdiff_t>(row * bottom));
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
    surfaceWidth = realContext ? surfaceSide(clientWidth) : 0;
    surfaceHeight = realContext ? surfaceSide(clientHeight) : 0;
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

const char* windowTitle() {
    return title.c_str();
}

void showNotice(const char*) {}

// The model window has no desktop: nothing is copied.
void copyText(const std::string&) {}
void showProgress(const char*, float) {}

// The model window has no popups: nothing is ever chosen.
void offerChoice(const char*, const std::vector<std::string>&) {}

bool takeChoice(std::int32_t&) {
    return false;
}

// Deliberate: the scripted keys are not silenced while a text is asked. A replay's keys already
// are, and a replayed command's dialog is never answered: silencing them would cut the replay.
void askText(const char* askedTitle, const char* prompt, const std::string& initialText) {
    asked = {true, askedTitle, prompt, initialText, {}, {}};
    textGiven = false;
}

bool takeText(std::string& text) {
    if (!textGiven) return false;
    textGiven = false;
    text = givenText;
    return true;
}

bool textAsked() {
    return asked.open;
}

void offerTextChoices(const std::vector<TextChoice>& choices, const std::string& emptyRow) {
    if (!asked.open) return;
    asked.choices = choices;
    asked.emptyRow = emptyRow;
}

void setPresenting(bool) {}

// Every frame of the model window is drawn (arena-sim --render writes them).
bool windowNeedsDrawing() {
    return true;
}

// The model window shows no icon.
void setWindowIcon(const std::uint8_t*, std::int32_t) {}

ScreenRect windowRect() {
    return kWindowRect;
}

void destroyWindow() {
    dropRealContext();
}

WindowPlacement windowPlacement() {
    return {kWindowRect.left, kWindowRect.top, kWindowRect.right - kWindowRect.left,
            kWindowRect.bottom - kWindowRect.top, false};
}

// The model window stays where it stands, and its frames take no time of their own.
void placeWindow(const WindowPlacement&) {}
void setFullscreen(bool) {}
void setVsync(bool) {}
void paceFrame(bool) {}

// The model dialog is only a flag: nothing can be chosen in it.
void showDialog(const char*, const DialogLine*, std::int32_t) {
    dialogOpen = true;
}
void closeDialog() {
    dialogOpen = false;
}
bool takeDrop(Drop& drop) {
    if (!dropped) return false;
    dropped = false;
    drop = std::move(droppedItem);
    return true;
}

bool takeExportStopKey() {
    return false;
}

bool dialogShown() {
    return dialogOpen;
}

void pumpEvents() {}

}  // namespace platform
