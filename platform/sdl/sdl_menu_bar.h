// The menu bar drawn with Dear ImGui over the top rows of the window: the shell's menu data
// drawn with its exact texts, a Command message posted for each item chosen.
#pragma once
#include <cstdint>
#include <string>

#include "platform/window.h"

struct SDL_Window;
union SDL_Event;

namespace platform::sdl {

// Starts ImGui for `window` with the menu (count top-level popups); the data must outlive the
// window. False when ImGui cannot start.
bool openMenuBar(SDL_Window* window, const MenuEntry* menu, std::int32_t count);

// Ends ImGui; safe when not open.
void closeMenuBar();

// Height of the bar in pixels, known from openMenuBar on (0 before).
std::int32_t menuBarHeight();

// Makes and frees the bar's GL objects (its font texture) in the current context.
void startMenuBarDrawing();
void stopMenuBarDrawing();

// Hands an event to the bar: mouse and window events, and the keys and typed text while a text
// is asked for.
void feedMenuBar(const SDL_Event& event);

// Whether one of the bar's menus, its panel, a dialog or the text-entry dialog is open.
bool menuBarOpen();

// Closes every open menu, the panel and the dialog, and cancels the text-entry dialog, at the
// next drawing of the bar.
void closeMenuBarMenus();

// Shows `text` in the bar in place of the shell's line for `milliseconds`: the platform's own
// word (a screenshot saved), which the shell's line does not know of.
void flashNotice(const std::string& text, std::uint32_t milliseconds);

// Whether a flashed text has had its time and is still shown: drawing the window again brings
// the shell's line back.
bool flashOver();

// Draws the bar over the current frame; every piece of GL state is as it was afterwards.
void drawMenuBar();

}  // namespace platform::sdl
