// The offscreen GL context on SDL's offscreen video driver.
#include "platform/offscreen_context.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;

SDL_Window* makeSurface(std::int32_t width, std::int32_t height) {
    return SDL_CreateWindow("offscreen", 0, 0, width, height,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

}  // namespace

namespace platform {

bool createOffscreenContext(std::int32_t width, std::int32_t height) {
    // The offscreen driver needs no display; keep a caller's explicit choice otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "offscreen GL: cannot start SDL video: %s\n", SDL_GetError());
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
        std::fprintf(stderr, "offscreen GL: cannot make a surface: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        std::fprintf(stderr, "offscreen GL: cannot make a context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    return true;
}

// The offscreen driver's surface keeps the size it was made with (resizing its window changes
// nothing drawn), so a new surface of the new size takes the context over; the context, and with
// it every texture and display list, stays. On failure the old surface stays current.
void resizeOffscreenContext(std::int32_t width, std::int32_t height) {
    if (!window) return;
    SDL_Window* resized = makeSurface(width, height);
    if (!resized) {
        std::fprintf(stderr, "offscreen GL: cannot resize the surface: %s\n", SDL_GetError());
        return;
    }
    if (SDL_GL_MakeCurrent(resized, context) != 0) {
        std::fprintf(stderr, "offscreen GL: cannot resize the surface: %s\n", SDL_GetError());
        SDL_DestroyWindow(resized);
        SDL_GL_MakeCurrent(window, context);
        return;
    }
    SDL_DestroyWindow(window);
    window = resized;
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
