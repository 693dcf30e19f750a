// The one window: its menu bar, its GL rendering context, caption and buffer swap.
#pragma once
#include <cstdint>
#include "platform/cursor.h"

namespace platform {

// One entry of a menu: an item, a separator or a popup with entries of its own. The menu is
// the shell's data; the platform only draws it and posts a Command message when an item is
// chosen.
enum class MenuEntryKind : std::uint8_t { Item, Separator, Popup };
struct MenuEntry {
    MenuEntryKind kind;
    const char* text;          // shown exactly as written, blanks included
    std::int32_t id;           // command identifier (0 for separators and popups)
    bool checked;              // check mark, changed by the shell
    const MenuEntry* entries;  // Popup only: its entries
    std::int32_t entryCount;
};

// What the window's pixel format is, as the shell's palette code reads it.
struct PixelFormatInfo {
    bool needsPalette;
    std::uint8_t colorBits, redBits, redShift, greenBits, greenShift, blueBits, blueShift;
};

// What the shell asks of the rendering context.
struct ContextRequest {
    bool doubleBuffer;
    std::uint8_t colorBits;
    std::uint8_t depthBits;
};

// Opens the window with `title`, outer size width x height (menu bar included), showing
// `menu` (count top-level popups) as its menu bar, and posts a Size message with its client
// area (the window below the menu bar), which the start-up handles before the loop. False when
// it cannot be made.
bool createWindow(const char* title, std::int32_t width, std::int32_t height, const MenuEntry* menu,
                  std::int32_t count);

// Makes the GL rendering context and makes it current. False when it cannot be made.
bool createRenderContext(const ContextRequest& request);

// Releases the current rendering context.
void deleteRenderContext();

// The pixel format of the window's context.
PixelFormatInfo describePixelFormat();

// Draws the menu bar over the frame and presents it.
void swapBuffers();

void setWindowTitle(const char* title);

// Gives the window the icon a desktop shows for it: `size` x `size` pixels of 8-bit RGBA,
// straight alpha, rows from the top. Nothing happens when it cannot be set.
void setWindowIcon(const std::uint8_t* rgba, std::int32_t size);

// The window's outer rectangle in screen pixels.
ScreenRect windowRect();

void destroyWindow();

}  // namespace platform
