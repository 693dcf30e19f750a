// Controls of the scripted platform that arena-sim and the tests run the game on: a counter
// that moves only when told, a model sound device, scripted input, a model cursor and window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input_source.h"
#include "platform/timeline.h"
#include "platform/window.h"

namespace sim {

// The scripted platform as a plain headless run needs it: the counter at 0 running at
// `ticksPerSecond`, a working sound device, keyboard and mouse present and no joystick, a client
// area of `clientWidth` x `clientHeight`, the cursor and the data files as at program start.
void resetPlatform(std::int64_t ticksPerSecond, std::int32_t clientWidth,
                   std::int32_t clientHeight);

// The fake performance counter.
void setCounter(std::int64_t ticks, std::int64_t ticksPerSecond);
void advanceCounter(std::int64_t ticks);

// The model cursor: the display count (0 at program start; shown while >= 0) and confinement.
void resetCursor();
std::int32_t cursorCount();
bool cursorClipped();

// The model window. resetWindow forgets the window, its caption, its context and the text asked,
// and sets the client size that the window's creation reports in its first size message (pixels).
void resetWindow(std::int32_t clientWidth, std::int32_t clientHeight);
// The caption as last set; empty before the window is made.
const std::string& windowTitle();
// The model text-entry dialog: what askText asked last and whether it is still open. The tests
// answer it as a player would: giveText is OK with `text` typed in, cancelText is Cancel, Esc
// or the close box; neither does anything while it is closed.
struct AskedText {
    bool open = false;
    std::string title;
    std::string prompt;
    std::string initialText;
    std::vector<platform::TextChoice> choices;  // as offerTextChoices listed them last
    std::string emptyRow;
};
const AskedText& askedText();
void giveText(const std::string& text);
void cancelText();
// Double-clicks row `row` of the choices listed under the field: its text is given as with OK.
// False, doing nothing, when the dialog is closed or lists no such row.
bool pickTextChoice(std::size_t row);
// Drops `drop` on the window, as a user dragging a file or a text onto it: platform::takeDrop
// gives it once (only the first of those not yet taken).
void dropOnWindow(const platform::Drop& drop);
// Resizes the client area to width x height pixels, as a user dragging the window's border, and
// posts the Size message that reports it. False, with nothing changed or posted, when render
// mode's surface cannot be made that large (platform::offscreenContextError() says why).
bool resizeClient(std::int32_t width, std::int32_t height);

// The model timeline: the one shown last (nullptr while none is), and a request the tests make
// as a player clicking the bar or pressing its keys would; takeTimelineRequest hands it over once.
const platform::Timeline* shownTimeline();
void askTimeline(const platform::TimelineRequest& request);

// Render mode (arena-sim --render), off unless set: the window's rendering context is then a real
// offscreen GL context of the client size, resized with the client area and presented by
// swapBuffers. Set it before the window is made.
void setRenderMode(bool on);
// The client area as last presented: RGB bytes, top row first, `width` x `height` pixels. Empty
// (sizes 0) when no real context exists or the client area is empty. Throws std::bad_alloc when
// memory for the pixels cannot be had.
struct ClientImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgb;
};
ClientImage readClientImage();

// The data files. The five WAV files are served from memory (small valid 8-bit mono PCM files);
// any other name is opened in the current folder. failDataFileOpen makes the `occurrence`-th
// open (1 for the first) of `name` since the last resetDataFiles fail.
void resetDataFiles();
void failDataFileOpen(const std::string& name, std::int32_t occurrence);
// With `on`, the WAV files too are opened in the current folder from then on (the game's real
// sounds, for mixing them); off by default.
void serveSoundFilesFromFolder(bool on);

// The model sound device. `available` false makes openSoundDevice fail. A sound made from a
// file plays once for `seconds` of counter time (set per file name; unnamed files play for
// their sample count at 11025 Hz). Sounds advance only by advanceSounds, in whole ticks.
void resetSoundDevice(bool available);
void setSoundSeconds(const std::string& fileName, double seconds);
void advanceSounds(std::int64_t ticks);
// Recorded answers: the status reads from now on answer `answers` in order (a replay's); once
// they run out, the model answers again. Each call replaces what was left.
void setSoundStatusAnswers(const std::vector<std::uint32_t>& answers);
// Mixing: with `deviceRate` > 0 every buffer made from then on also plays in the game's own
// mixer at that rate (frames per second), with every setting the game gives it, and mixSound
// hands its output on; 0 (the default) mixes nothing. Set it before the sound device opens.
void setSoundMixing(std::int32_t deviceRate);
// Mixes the next `frames` stereo frames (left, right interleaved, 16-bit) of the buffers playing
// now into `out`. Silence while mixing is off.
void mixSound(std::int16_t* out, std::uint32_t frames);

// Scripted input. resetInput closes every device, makes every reading idle and sets what opens
// from now on: the input subsystem (`available`) and each device (`keyboard`, `mouse`,
// `joystick`; a device opens only while the subsystem is open). Before the first reset the
// subsystem, the keyboard and the mouse open and the joystick does not.
void resetInput(bool available, bool keyboard, bool mouse, bool joystick);
// What each read of an open device delivers from now on, every read alike, until changed.
void setKeyboard(const std::uint8_t (&keys)[256]);
void setMouse(const platform::MouseReading& reading);
void setJoystick(const platform::JoystickReading& reading);
// How many times pad `pad` was told to rumble since the last resetInput.
std::int32_t padRumbles(std::int32_t pad);
// Makes the reads of open devices fail (a device lost during the run) or work again.
void setInputFailing(bool keyboard, bool mouse, bool joystick);

}  // namespace sim
