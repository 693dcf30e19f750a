// The one window: its menu bar, its GL rendering context, caption and buffer swap.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/cursor.h"

namespace platform {

// One entry of a menu: an item, a separator, a popup with entries of its own, or a panel: an
// item that opens its entries' texts as lines in a panel of their own, which stays open until
// it is closed. The menu is the shell's data; the platform only draws it and posts a Command
// message when an item is chosen.
enum class MenuEntryKind : std::uint8_t { Item, Separator, Popup, Panel };
struct MenuEntry {
    MenuEntryKind kind;
    const char* text;          // shown exactly as written, blanks included
    std::int32_t id;           // command identifier (0 for separators and popups)
    bool checked;              // check mark, changed by the shell
    const MenuEntry* entries;  // Popup and Panel only: its entries
    std::int32_t entryCount;
    bool disabled = false;  // Item only: shown greyed and cannot be chosen, changed by the shell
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

// Draws the menu bar over the frame and presents it; does nothing while presenting is off.
void swapBuffers();

// Whether the window must be drawn again though the game's picture has not changed: something
// happened in it since the last present (the pointer, a key, being uncovered or sized, a new
// line in the menu bar), or a menu, the panel or a dialog is open. Always true where nothing
// keeps the last picture (the scripted platform).
bool windowNeedsDrawing();

// Turns presenting on or off (on from the start): a watched replay that runs behind its pace
// skips drawing some frames, and those are not presented.
void setPresenting(bool on);

void setWindowTitle(const char* title);

// The caption as last set; empty before the window is made.
const char* windowTitle();

// Shows a list to choose one row from, in a popup over the window titled `title` (rows as
// written; none: the popup says so), until a row is chosen or the popup is closed.
void offerChoice(const char* title, const std::vector<std::string>& rows);

// The row chosen from the last offerChoice since the previous call (0 the first row). False
// when none was.
bool takeChoice(std::int32_t& row);

// The longest text askText's field takes, in bytes: room for a host name (at most 253
// characters) with its port.
inline constexpr std::size_t kLongestAskedText = 319;

// Asks for one line of text in a modal dialog titled `title` over the window, in place of any
// asked: `prompt` above a field holding `initialText`, selected and with the keyboard, then OK
// and Cancel. Enter is OK; Esc and the close box cancel. While it is open the game reads no
// key held down and gets no key but F1 and F11.
void askText(const char* title, const char* prompt, const std::string& initialText);

// The text given with OK to the last askText since the previous call. False when none was
// (still open, cancelled, or never asked).
bool takeText(std::string& text);

// Whether the last askText is still open: neither given nor cancelled.
bool textAsked();

// One row listed under an asked text's field: what it shows, and the text it puts there.
struct TextChoice {
    std::string row;
    std::string text;
};

// Lists `choices` under the field of the open askText, in place of those listed before, or the
// line `emptyRow` when there are none; they go when the dialog closes. Clicking a row puts its
// text in the field; a double click gives it, as OK does.
void offerTextChoices(const std::vector<TextChoice>& choices, const std::string& emptyRow);

// Shows `text` in the menu bar, right of the menus, until replaced; "" shows nothing.
void showNotice(const char* text);

// Puts `text` on the desktop's clipboard, for pasting elsewhere. Nothing when it cannot.
void copyText(const std::string& text);
// Shows a progress bar filled to `share` (0 to 1) with `label` on it in the menu bar, between
// the menus and the notice, until replaced; a `share` below 0 shows `label` alone, and "" then
// nothing.
void showProgress(const char* label, float share);

// Gives the window the icon a desktop shows for it: `size` x `size` pixels of 8-bit RGBA,
// straight alpha, rows from the top. Nothing happens when it cannot be set.
void setWindowIcon(const std::uint8_t* rgba, std::int32_t size);

// The window's outer rectangle in screen pixels.
ScreenRect windowRect();

void destroyWindow();

// One line of a dialog: its text, and the command choosing it posts (0: a line only shown).
struct DialogLine {
    const char* text;
    std::int32_t id;
};

// Shows a dialog titled `title` over the game, in place of any shown, with `count` lines; the
// texts must stay as they are until the next showDialog or closeDialog. Its close box and Esc
// close it.
void showDialog(const char* title, const DialogLine* lines, std::int32_t count);
void closeDialog();

// Whether a dialog is shown.
bool dialogShown();

// Something dropped on the window: a file (`text` its path, UTF-8) or a piece of text.
struct Drop {
    bool file;
    std::string text;
};

// The first thing dropped on the window since the last call (of several dropped at once, the
// first; the rest are not kept). False when nothing was.
bool takeDrop(Drop& drop);

// Whether the key that stops a video export (Delete) was pressed since the last call, outside
// the text-entry dialog. Deliberate: the key is the window's, as F12 is, not a message of the
// game: no replay records it, and the watching of a replay does not take it.
bool takeExportStopKey();

// Where the window stands and how large it is, in screen units (the window's inner area, menu
// bar included), and whether it fills its display.
struct WindowPlacement {
    std::int32_t x, y, width, height;
    bool fullscreen;
};

// The window's placement now; all zero without a window. While fullscreen, x, y, width and
// height are those it returns to.
WindowPlacement windowPlacement();

// Moves and sizes the window as `placement` says, kept on some display; a Size message follows
// when the client area changes.
void placeWindow(const WindowPlacement& placement);

// Turns desktop fullscreen on or off; the window keeps its place to come back to.
void setFullscreen(bool on);

// Whether buffer swaps wait for the display's refresh (on from the start).
void setVsync(bool on);

// When `idle` (the game paused) or the window cannot be seen, waits until one refresh of the
// display has passed since the previous frame, so an idle game draws no faster than it shows.
void paceFrame(bool idle);

}  // namespace platform
