// Watching a replay file in the window: the file is read a few lines ahead of the pass that
// plays them, and the platform plays them in place of the live input. A recorded quit (F1, Exit,
// the close box) is where the replay ends: it is never carried out.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/messages.h"

// Whether `message` ends the recorded run: F1, the close box, Exit, or leaving for another
// replay (where the recording ended). A replay plays up to the pass that took it.
bool endsTheRun(const platform::Message& message);

// Opens the replay at `path` and reads its header; nothing else changes. False, with `why`
// naming the file and line, when there is nothing to watch (no such file, an empty file, a
// header that is not valid or from a newer version).
bool openWatchedReplay(const std::string& path, std::string& why);

// Starts the opened replay's playback: the platform's counter, devices and size are the
// recorded ones from now on. Call it with the game back at its start state, before its start-up
// steps.
void startWatchedPlayback();

// Applies the settings the replay's run started from; call it after the start-up steps.
void applyWatchedSettings();

// Keeps the platform's queue of recorded passes filled; call it before every pass. At the first
// line that is not valid it says so on stderr and in the window, naming the line, and reads no
// further: what came before it plays.
void feedWatchedReplay();

// The watched replay's file.
const std::string& watchedReplayPath();

// Whether a replay is being watched, and whether it has played to its end (its last line, its
// recorded quit or its first damaged line).
bool watchingReplay();
bool watchedReplayOver();

// The menu bar's line while watching: that it is a replay, paused or over, and the keys.
std::string watchedReplayLine();

// The watched replay as far as its first `passes` passes: its header and its lines up to them,
// the last one cut to the passes of it begun, for a recording to go on from; `ticks` gets the
// counter's advance over them and `frequency` the replay's counter frequency. Empty, with `why`
// saying so, when the file cannot be read again so far.
std::string watchedReplayPrefix(std::int64_t passes, std::int64_t& ticks, std::int64_t& frequency,
                                std::string& why);

// Ends the watching for play to go on from the state it reached: the file closed, and the
// platform's input, counter and sound answers live from the next pass on.
void leaveWatchingForPlay();

// Closes the replay and gives the platform its live input, counter and sizes back.
void stopWatching();

// Where the reading of the watched replay's file stands, for a whole-program snapshot of a watched
// run.
struct WatchedReplayPart;

// A copy of it as it stands now.
std::shared_ptr<const WatchedReplayPart> saveWatchedReplayPart();

// Makes `part` the state again.
void restoreWatchedReplayPart(const WatchedReplayPart& part);
