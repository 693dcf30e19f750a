// The program's own message queue, standing where the window system's queue stands: the shell
// posts to it, the platform feeds it from window events, the main loop takes one per pass.
#pragma once
#include <cstdint>

namespace platform {

enum class MessageKind : std::uint8_t {
    Create,     // the window and its context were just made (handled at once, never queued)
    Destroy,    // the window is going: release the rendering context, then post Quit
    Size,       // the client area is now width x height pixels
    KeyDown,    // a key went down or repeated; `code` is its virtual-key code (27 Esc, 112 F1)
    Command,    // a menu item was chosen; `code` is its identifier
    Close,      // the close box was clicked
    Quit,       // leave the main loop; `code` is the exit code
    FocusLost,  // the window no longer takes the keyboard
    PadLost,    // a gamepad was pulled out; `code` is its pad number (0 the first)
};

struct Message {
    MessageKind kind;
    std::int32_t code;    // virtual-key code, command identifier or exit code
    std::int32_t width;   // Size only
    std::int32_t height;  // Size only
};

// Virtual-key codes the shell acts on.
inline constexpr std::int32_t kKeyEscape = 27;
inline constexpr std::int32_t kKeyF1 = 112;
// F11 and Alt+Enter both arrive as this code: the fullscreen toggle.
inline constexpr std::int32_t kKeyF11 = 122;

// Appends to the queue; the queue holds a fixed number of messages and drops the newest when
// full (a flood of key repeats must not grow memory).
void postMessage(const Message& message);

// Removes the oldest message into `message`. False when the queue is empty.
bool takeMessage(Message& message);

// Whether any message waits in the queue.
bool messagesWaiting();

// Moves what the window system delivered since the last call into the queue and the input
// state. Does nothing where there is no window system.
void pumpEvents();

}  // namespace platform
