// The border between the SDL platform and the game, pass by pass: the counter reading the whole
// pass sees, the messages from outside, the device readings and the sound status answers. In a
// recorded run each goes up live and is handed to the replay recorder; in a watching run the
// replay's take their place and the live keyboard steers the watching.
#pragma once
#include <cstdint>

#include "platform/input_source.h"
#include "platform/messages.h"

namespace platform::sdl {

// Starts a pass once the window system's events are in: takes the counter reading that every
// read in this pass gives and, when watching, the replay's next pass with its messages. A
// `held` pass (the watching paused or over, the window to be drawn again) takes nothing.
void beginPass(bool held);

// Whether the watching is paused or over: a pass then only draws again when something asks.
bool passHeldBack();

// True while a watching run must not start its next pass yet: paused, ahead of the recorded
// time, or at the replay's end; never while a message waits. Always false when not watching.
bool passMustWait();

// The counter as the game reads it: the pass's reading, or before the first pass the reading
// taken at the game's first read (when watching, the recorded ones).
std::int64_t passCounter();

// The counter frequency the game reads (when watching, the recorded one).
std::int64_t passCounterFrequency();

// Posts a message from outside the game (window system, menu bar) and records it. When watching,
// only F1, the close box and menu commands reach the game; size changes do not.
void deliverMessage(const Message& message);

// A key went down in the window; `sym` is SDL's key code. True when watching took it (Esc, the
// right arrow, 1, 2, 4): it then reaches the game in no form.
bool watchKey(std::int32_t sym);

// Which device start-up finds: `live` as the device answered, or when watching, as recorded.
enum class Device : std::uint8_t { Keyboard, Mouse, Joystick, Sound };
bool deviceOpened(Device device, bool live);

// When watching, the replay's reading for this pass (true); false when not watching.
bool replayKeyboard(std::uint8_t (&keys)[256]);
bool replayMouse(MouseReading& reading);
bool replayJoystick(JoystickReading& reading);

// The status the game is told: `live`, or when watching, the replay's next answer.
std::uint32_t soundStatusAnswer(std::uint32_t live);

// Whether this run watches a replay.
bool watching();

}  // namespace platform::sdl
