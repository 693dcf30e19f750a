// Watching a replay in the window: the recorded passes stand in for what the window system,
// the devices, the counter and the sound device's status would give the game, paced to the
// recorded counter. The game reads the file and queues its passes; the platform plays them.
//
// While a replay plays, the live keyboard drives only the watching: Esc pauses and resumes, the
// right arrow steps one pass while paused (and is the timeline's otherwise), 1, 2 and 4 set the
// speed, T takes over; F1, the close box and the menu reach the game as always, and once the replay
// is over Esc does too. Live mouse, joystick and size changes are not passed on; the recorded sizes
// size the window. The pointer stays free for the menu bar and the timeline: the window neither
// hides nor confines it while a replay plays, whatever the recorded run did.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/input_source.h"
#include "platform/messages.h"

namespace platform {

// What start-up found when the replay was recorded.
struct PlaybackStart {
    std::int64_t counterFrequency;  // ticks per second
    std::int64_t counterStart;      // the counter at the game's first read
    std::int32_t clientWidth, clientHeight;
    bool keyboard, mouse, joystick, soundDevice;
};

// One recorded line: `repeat` passes alike, the messages with the first only.
struct PlaybackPass {
    std::int64_t ticks;  // counter advance before each pass
    std::vector<Message> messages;
    std::uint8_t keys[256];
    MouseReading mouse;
    JoystickReading joystick;
    std::vector<std::uint32_t> soundStatus;  // status answers of each pass, in order
    std::int64_t repeat;
};

// Starts watching, at any point of the run: the next counter reading is the recorded start, the
// recorded client size is posted as a Size message and the window is sized to it.
void startPlayback(const PlaybackStart& start);

// Ends the watching: the live input, counter and sizes again (the window's client size is
// posted as a Size message), the next counter reading a fresh one. Nothing when not watching.
void stopPlayback();

// The game has queued the replay's last line: once it has played, the replay is over.
void closePlayback();

// Whether the watching is paused (Esc) or over (closed and every pass played).
bool playbackPaused();
bool playbackOver();

// True when the pass just begun plays nothing: the watched replay is paused or over and the
// window needs drawing again (a key, the pointer, the menu). The game draws its state as it
// stands and runs no step. Always false when not watching.
bool passHeld();

// Appends the next recorded line.
void queuePlaybackPass(PlaybackPass pass);

// True when the watched replay has fallen behind its pace (a fast speed, a slow machine): the
// next pass may go undrawn and unpresented so that it catches up. A frame is let be drawn every
// so often all the same. False when not watching.
bool playbackLagging();

// Replay passes begun since the watching started; held passes are none.
std::int64_t playbackPassesBegun();

// A seek: the passes from here up to the replay's `passes`-th play on at once, undrawn, unpaced
// and silent (also while paused); then the watching goes on as it was. Already there, a seek
// under way ends. Nothing when not watching.
void catchUpPlayback(std::int64_t passes);

// Whether a seek's passes are still being played on.
bool playbackCatchingUp();

// Whether the take-over key (T) was pressed while watching since the last call.
bool takeOverAsked();

// Ends the watching where it stands, for the game to play on from its state: from the next pass
// on, input, messages and the sound device's answers are live (and recorded, while a recording
// runs) and the counter goes on from the replay's reading at the live pace. The window keeps
// its size; nothing is posted. Nothing when not watching.
void takeOverPlayback();

// Recorded lines queued and not yet begun. When the queue runs dry the game holds still (no
// pass runs while no message waits) until it is quit.
std::size_t queuedPlaybackPasses();

}  // namespace platform
