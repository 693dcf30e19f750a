// On X11: SDL asks GLX for a config with at least the depth bits wanted, and on Mesa's X servers
// a request for 16 bits gets 24 or 32. The window's visual is picked here instead, from the
// configs with exactly the bits wanted, and SDL is told to make the window on it.
#include "platform/sdl/exact_depth_window.h"

#include <GL/glx.h>
#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

// Whether `config` has exactly the buffers the game draws with and nothing more.
bool exactFit(Display* display, GLXFBConfig config, int depthBits) {
    int depth = 0, stencil = 0, samples = 0, visualType = 0;
    glXGetFBConfigAttrib(display, config, GLX_DEPTH_SIZE, &depth);
    glXGetFBConfigAttrib(display, config, GLX_STENCIL_SIZE, &stencil);
    glXGetFBConfigAttrib(display, config, GLX_SAMPLES, &samples);
    glXGetFBConfigAttrib(display, config, GLX_X_VISUAL_TYPE, &visualType);
    return depth == depthBits && stencil == 0 && samples == 0 && visualType == GLX_TRUE_COLOR;
}

// The visual id of the first config that fits exactly; 0 when there is none.
VisualID exactVisual(Display* display, int depthBits, int colourBits, bool doubleBuffer) {
    const int wanted[] = {GLX_X_RENDERABLE,
                          True,
                          GLX_RENDER_TYPE,
                          GLX_RGBA_BIT,
                          GLX_DRAWABLE_TYPE,
                          GLX_WINDOW_BIT,
                          GLX_DOUBLEBUFFER,
                          doubleBuffer ? True : False,
                          GLX_RED_SIZE,
                          colourBits,
                          GLX_GREEN_SIZE,
                          colourBits,
                          GLX_BLUE_SIZE,
                          colourBits,
                          GLX_DEPTH_SIZE,
                          depthBits,
                          None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), wanted, &count);
    if (configs == nullptr) return 0;
    VisualID visual = 0;
    for (int i = 0; i < count && visual == 0; ++i) {
        if (!exactFit(display, configs[i], depthBits)) continue;
        int id = 0;
        glXGetFBConfigAttrib(display, configs[i], GLX_VISUAL_ID, &id);
        visual = static_cast<VisualID>(id);
    }
    XFree(configs);
    return visual;
}

}  // namespace

namespace platform::sdl {

bool chooseExactDepthVisual(std::int32_t depthBits, std::int32_t colourBits, bool doubleBuffer) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return false;
    // The display SDL opens: the same DISPLAY, so the same server and its configs.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const VisualID visual = exactVisual(display, depthBits, colourBits, doubleBuffer);
    XCloseDisplay(display);
    if (visual == 0) return false;
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(visual));
    return SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, id) == SDL_TRUE;
}

SDL_Window* createGameWindow(const char* title, int width, int height, Uint32 flags) {
    return SDL_CreateWindow(title, 0, 0, width, height, flags);
}

void destroyGameWindow(SDL_Window* window) {
    SDL_DestroyWindow(window);
}

}  // namespace platform::sdl
