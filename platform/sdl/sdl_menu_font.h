// The menu bar's font: ImGui's built-in one, with the characters the game's texts need.
#pragma once

namespace platform::sdl {

// Builds the current ImGui context's font. Call once, after the context is made.
void buildMenuFont();

}  // namespace platform::sdl
