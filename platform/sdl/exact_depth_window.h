// The game's window made on a pixel format whose depth buffer has exactly the bits asked for.
// SDL asks the window system for at least the bits wanted, and the window systems rank deeper
// buffers first: a request for 16 bits gets 24 or 32, and the window would then resolve depth
// differently from the offscreen context the tests and arena-sim draw on. Each system's twin
// picks the format itself: on X11 the visual (x11_visual.cpp), on Windows the window's pixel
// format (windows/exact_depth_visual.cpp).
#pragma once
#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

// Finds a double-buffered (or single, as `doubleBuffer` says) true-colour format with exactly
// `depthBits` depth bits, `colourBits` per colour component, no stencil and no multisampling,
// for the next createGameWindow. Returns false (SDL then chooses, with at least those bits) on
// any other video driver or when the system has no such format.
bool chooseExactDepthVisual(std::int32_t depthBits, std::int32_t colourBits, bool doubleBuffer);

// Makes the game's window as SDL_CreateWindow does with these arguments, on the format the
// last chooseExactDepthVisual found when it found one. Null, with SDL_GetError saying why, when
// no window can be made.
SDL_Window* createGameWindow(const char* title, int width, int height, Uint32 flags);

// Destroys a window createGameWindow made, with whatever was made beside it.
void destroyGameWindow(SDL_Window* window);

}  // namespace platform::sdl
