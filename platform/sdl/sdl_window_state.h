// What the SDL window's pieces share inside the platform layer: the window itself and the size
// of its client area, the part below the menu bar where the game draws.
#pragma once
#include <cstdint>

struct SDL_Window;

namespace platform::sdl {

// The game's window; null before createWindow and after destroyWindow.
SDL_Window* gameWindow();

// The client area in pixels: the drawable's width, and its height less the menu bar (never
// negative). Both 0 without a window.
void clientSize(std::int32_t& width, std::int32_t& height);

// Something changed what the window shows: the next pass draws it again (windowNeedsDrawing).
void wantRedraw();

// Sizes the window so that its client area is width x height window units; nothing while it
// fills its display.
void sizeClientArea(std::int32_t width, std::int32_t height);

}  // namespace platform::sdl
