// The game's one SDL window: the menu bar across its top rows, the client area below it where
// the game draws, and the GL context, caption and buffer swap.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/messages.h"
#include "platform/sdl/exact_depth_window.h"
#include "platform/sdl/sdl_menu_bar.h"
#include "platform/sdl/sdl_pass_boundary.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_window_state.h"
#include "platform/sdl/x_error_report.h"
#include "platform/window.h"

namespace {

// Bits of each colour component: the game's 32-bit true-colour format is RGB 8-8-8.
constexpr int kComponentBits = 8;

// Refresh rate assumed where the display reports none, in Hz.
constexpr int kFallbackRefreshRate = 60;

// The window, its context and how its frames are paced. Set by createWindow and
// createRenderContext, cleared by destroyWindow; vsync is on unless the shell turns it off.
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
bool presenting = true;  // set by setPresenting
// Something changed what the window shows since the last present. Set by wantRedraw (events,
// the menu bar's line), cleared by swapBuffers.
bool redrawWanted = true;
bool vsync = true;
Uint64 lastFrameEnd = 0;  // performance counter when paceFrame last returned
// Where the window stood when last seen out of fullscreen: where fullscreen returns it to.
platform::WindowPlacement windowed{};
// The window was made on a visual with exactly the depth bits asked for. Set by createWindow.
bool exactVisual = false;

// The attributes the context is made with. They are set before the window is made too: X11
// picks the window's visual from them, and the context must match it.
void setContextAttributes(const platform::ContextRequest& request) {
    // On a chosen visual the context must be made from that visual, which SDL does for a
    // context of no particular profile (the GL gives it the compatibility profile all the
    // same); for one with a profile it picks a config of its own, with a deeper depth buffer.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        exactVisual ? 0 : SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, request.doubleBuffer ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.depthBits);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, kComponentBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, kComponentBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, kComponentBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
}

// SDL falls back to its invisible drivers when no display answers; a game nobody can see is
// not started. Asked for by name (the tests do), they are used.
bool onScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const bool invisible =
        std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !invisible || (asked && std::strstr(asked, driver));
}

// The request the game's pixel format makes: double buffered, 32-bit colour, 16-bit depth.
constexpr platform::ContextRequest kGameRequest{true, 32, 16};

bool isSet(const char* variable) {
    return variable && *variable;
}

// Why no display answered, in the terms of the variables that choose one.
std::string displayProblem() {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (!isSet(x11) && !isSet(wayland)) return "DISPLAY (or WAYLAND_DISPLAY) is not set";
    std::string named;
    if (isSet(x11)) named = std::string("DISPLAY=") + x11;
    if (isSet(wayland)) {
        named += (named.empty() ? "" : " and ") + std::string("WAYLAND_DISPLAY=") + wayland;
    }
    return named + " cannot be reached";
}

// Leaves createWindow's set-up after a failure: video closed, X errors Xlib's again.
bool windowFailed() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    platform::sdl::stopReportingXErrors();
    return false;
}

}  // namespace

namespace platform::sdl {

SDL_Window* gameWindow() {
    return window;
}

void clientSize(std::int32_t& width, std::int32_t& height) {
    width = 0;
    height = 0;
    if (!window) return;
    int drawableWidth = 0;
    int drawableHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    // The bar is laid out in window units; the drawable may have more pixels per unit.
    const std::int32_t bar =
        windowHeight > 0 ? menuBarHeight() * drawableHeight / windowHeight : menuBarHeight();
    width = drawableWidth;
    height = std::max(0, drawableHeight - bar);
}

void wantRedraw() {
    redrawWanted = true;
}

void sizeClientArea(std::int32_t width, std::int32_t height) {
    if (!window || width <= 0 || height < 0) return;
    // A window filling its display keeps its size: the views then show as much as fits.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
    SDL_SetWindowSize(window, width, height + menuBarHeight());
}

}  // namespace platform::sdl

namespace platform {

bool createWindow(const char* title, std::int32_t width, std::int32_t height, const MenuEntry* menu,
                  std::int32_t count) {
    // The close box alone must not also arrive as a quit: it is one Close message.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Until the context is made, a request the X server refuses gets a line of the game's own.
    sdl::startReportingXErrors();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "cycle-arena: no display to open the window on: %s (%s)\n",
                     displayProblem().c_str(), SDL_GetError());
        sdl::stopReportingXErrors();
        return false;
    }
    if (!onScreen()) {
        std::fprintf(stderr, "cycle-arena: no display to open the window on: %s\n",
                     displayProblem().c_str());
        return windowFailed();
    }
    exactVisual = sdl::chooseExactDepthVisual(kGameRequest.depthBits, kComponentBits,
                                              kGameRequest.doubleBuffer);
    setContextAttributes(kGameRequest);
    // Files dropped on the window are watched; a dropped text is refused with a word, so it must
    // arrive too (SDL takes only files unless asked). Set before the window is made: the window
    // announces what it takes to the desktop as it is made.
    SDL_EventState(SDL_DROPTEXT, SDL_ENABLE);
    window = sdl::createGameWindow(
        title, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "cycle-arena: cannot open the window: %s\n", SDL_GetError());
        return windowFailed();
    }
    // The size asked for is the outer size: where a window manager frames the window, the frame
    // comes out of it.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
        (top | left | bottom | right) != 0) {
        SDL_SetWindowSize(window, std::max(1, width - left - right),
                          std::max(1, height - top - bottom));
    }
    if (!sdl::openMenuBar(window, menu, count)) {
        std::fprintf(stderr, "cycle-arena: cannot start the menu bar\n");
        sdl::destroyGameWindow(window);
        window = nullptr;
        return windowFailed();
    }
    // The first size the shell hears of, before any frame.
    Message size{MessageKind::Size, 0, 0, 0};
    sdl::clientSize(size.width, size.height);
    sdl::deliverMessage(size);
    return true;
}

bool createRenderContext(const ContextRequest& request) {
    if (!window) return false;
    setContextAttributes(request);
    context = SDL_GL_CreateContext(window);
    if (!context) {
        std::fprintf(stderr, "cycle-arena: cannot make the OpenGL context: %s\n", SDL_GetError());
        sdl::stopReportingXErrors();
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    // The context stands: from here on X errors are handled as Xlib handles them.
    sdl::stopReportingXErrors();
    // With vsync, frames follow the display; without, as fast as the machine allows.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    sdl::startMenuBarDrawing();
    return true;
}

void deleteRenderContext() {
    if (!context) return;
    sdl::stopMenuBarDrawing();
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    context = nullptr;
}

PixelFormatInfo describePixelFormat() {
    PixelFormatInfo info{};
    if (!context) return info;
    GLint red = 0, green = 0, blue = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    // A true-colour visual: no palette. Its components lie packed, blue lowest.
    info.needsPalette = false;
    info.redBits = static_cast<std::uint8_t>(red);
    info.greenBits = static_cast<std::uint8_t>(green);
    info.blueBits = static_cast<std::uint8_t>(blue);
    info.colorBits = static_cast<std::uint8_t>(red + green + blue);
    info.blueShift = 0;
    info.greenShift = static_cast<std::uint8_t>(blue);
    info.redShift = static_cast<std::uint8_t>(blue + green);
    return info;
}

void swapBuffers() {
    if (!context || !presenting) return;
    sdl::drawMenuBar();
    sdl::saveAskedScreenshot();
    SDL_GL_SwapWindow(window);
    redrawWanted = false;
}

bool windowNeedsDrawing() {
    return redrawWanted || sdl::menuBarOpen() || sdl::screenshotToTell() || sdl::flashOver();
}

void setWindowTitle(const char* title) {
    if (window) SDL_SetWindowTitle(window, title);
}

void setPresenting(bool on) {
    presenting = on;
}

const char* windowTitle() {
    return window ? SDL_GetWindowTitle(window) : "";
}

void setWindowIcon(const std::uint8_t* rgba, std::int32_t size) {
    constexpr int kBitsPerPixel = 32;
    constexpr int kBytesPerPixel = 4;
    if (!window) return;
    // SDL copies the pixels into the window's icon, so the surface only lends them.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba), size, size, kBitsPerPixel, size * kBytesPerPixel,
        SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

ScreenRect windowRect() {
    ScreenRect rect{};
    if (!window) return rect;
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
        top = left = bottom = right = 0;
    }
    rect.left = x - left;
    rect.top = y - top;
    rect.right = x + width + right;
    rect.bottom = y + height + bottom;
    return rect;
}

WindowPlacement windowPlacement() {
    WindowPlacement placement{};
    if (!window) return placement;
    placement.fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (placement.fullscreen) {
        placement = windowed;
        placement.fullscreen = true;
        return placement;
    }
    SDL_GetWindowPosition(window, &placement.x, &placement.y);
    SDL_GetWindowSize(window, &placement.width, &placement.height);
    windowed = placement;
    return placement;
}

void placeWindow(const WindowPlacement& placement) {
    if (!window) return;
    if (placement.width > 0 && placement.height > 0) {
        SDL_SetWindowSize(window, placement.width, placement.height);
    }
    // A place off every display (a screen unplugged since) leaves the window where it is.
    const SDL_Rect corner{placement.x, placement.y, 1, 1};
    const int displays = SDL_GetNumVideoDisplays();
    for (int display = 0; display < displays; ++display) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_HasIntersection(&corner, &bounds)) {
            SDL_SetWindowPosition(window, placement.x, placement.y);
            break;
        }
    }
    setFullscreen(placement.fullscreen);
}

void setFullscreen(bool on) {
    if (!window) return;
    // Noted before the window fills the display, so that it comes back to where it was.
    windowPlacement();
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void setVsync(bool on) {
    vsync = on;
    if (context) SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

void paceFrame(bool idle) {
    if (!window) return;
    const bool hidden =
        (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    if (idle || hidden) {
        SDL_DisplayMode mode{};
        int rate = kFallbackRefreshRate;
        const int display = SDL_GetWindowDisplayIndex(window);
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
            mode.refresh_rate > 0) {
            rate = mode.refresh_rate;
        }
        const Uint64 due = lastFrameEnd + frequency / static_cast<Uint64>(rate);
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < due) SDL_Delay(static_cast<Uint32>((due - now) * 1000 / frequency));
    }
    lastFrameEnd = SDL_GetPerformanceCounter();
}

void destroyWindow() {
    sdl::stopReportingXErrors();
    if (!window) return;
    sdl::finishScreenshot();
    deleteRenderContext();
    sdl::closeMenuBar();
    sdl::destroyGameWindow(window);
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace platform
