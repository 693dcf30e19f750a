// The offscreen GL context on SDL's offscreen video driver.
#include "platform/offscreen_context.h"

#include <SDL.h>

#include <cstdio>

#include "platform/offscreen_driver.h"

namespace {

// The surface and the context on it. Made by createOffscreenContext, the surface replaced by
// resizeOffscreenContext, both dropped by destroyOffscreenContext; only this file writes them.
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;

// Why the last create or resize failed; set by them, read through offscreenContextError().
char lastError[256] = "";

// Notes a failure (`what` and SDL's own reason) as the last error. False, for the caller's return.
bool failed(const char* what, std::int32_t width, std::int32_t height) {
    std::snprintf(lastError, sizeof lastError, "cannot make %s of %d x %d pixels: %s", what,
                  static_cast<int>(width), static_cast<int>(height), SDL_GetError());
    return false;
}

SDL_Window* makeSurface(std::int32_t width, std::int32_t height) {
    return SDL_CreateWindow("offscreen", 0, 0, width, height,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

}  // namespace

namespace platform {

bool createOffscreenContext(std::int32_t width, std::int32_t height) {
    lastError[0] = '\0';
    chooseOffscreenDriver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::snprintf(lastError, sizeof lastError, "cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    window = makeSurface(width, height);
    if (!window) {
        failed("a surface", width, height);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context || SDL_GL_MakeCurrent(window, context) != 0) {
        failed("a GL context on a surface", width, height);
        if (context) SDL_GL_DeleteContext(context);
        context = nullptr;
        SDL_DestroyWindow(window);
        window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

// The offscreen driver's surface keeps the size it was made with (resizing its window changes
// nothing drawn), so a new surface of the new size takes the context over; the context, and with
// it every texture and display list, stays.
bool resizeOffscreenContext(std::int32_t width, std::int32_t height) {
    lastError[0] = '\0';
    if (!window) {
        std::snprintf(lastError, sizeof lastError, "no offscreen context to resize");
        return false;
    }
    SDL_Window* resized = makeSurface(width, height);
    if (!resized) return failed("a surface", width, height);
    if (SDL_GL_MakeCurrent(resized, context) != 0) {
        failed("the GL context current on a surface", width, height);
        SDL_DestroyWindow(resized);
        SDL_GL_MakeCurrent(window, context);
        return false;
    }
    SDL_DestroyWindow(window);
    window = resized;
    return true;
}

const char* offscreenContextError() {
    return lastError;
}

void swapOffscreenContext() {
    if (window) SDL_GL_SwapWindow(window);
}

void destroyOffscreenContext() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace platform
