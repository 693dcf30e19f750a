// The menu bar's font.
#include "platform/sdl/sdl_menu_font.h"

#include <imgui.h>

namespace {

// The game's texts write an ellipsis as itself (U+2026); ImGui's built-in font has its ellipsis
// at U+0085 only, and would draw a question mark.
constexpr ImWchar kEllipsis = 0x2026;
constexpr ImWchar kFontEllipsis = 0x0085;

}  // namespace

namespace platform::sdl {

void buildMenuFont() {
    ImFontAtlas* fonts = ImGui::GetIO().Fonts;
    // A character can be pointed at another's glyph only once the font is built.
    fonts->Build();
    fonts->Fonts[0]->AddRemapChar(kEllipsis, kFontEllipsis);
}

}  // namespace platform::sdl
