// Watching a replay inside the running game: the local game is left for it (asked first while
// a match is in progress), the game goes back to the state every run starts in for the watched
// run to start from, and once the replay is over Esc brings a fresh local game.
#pragma once
#include <string>

// File > Watch Replay...'s choice: a file that is no replay is refused in the window and the
// game goes on as it was; while a local match is in progress the player is asked first.
void askToWatch(const std::string& path);

// Watches the replay opened by openWatchedReplay (--replay FILE, or the question answered), from
// the start state.
void watchOpenedReplay();

// The question answered "Watch the replay": watches `path` (refused in the window when it is no
// replay by now).
void watchConfirmed(const std::string& path);

// Call after every pass: a file dropped on the window is watched as if chosen from File > Watch
// Replay...; anything else dropped, or a file dropped while no replay may be watched (an online
// game), is refused in the window and changes nothing.
void watchDroppedReplay();

// Leaves the watched replay for a fresh local game with the player's settings.
void leaveWatchedReplay();

// The take-over key while watching a run's replay: the moment becomes live play, the seats as
// the watched run chose them playing on from exactly its state; when `record`, the run's
// recording begins with the watched part, so that it plays back as the watched run followed by
// the new play. Nothing while no run's replay is watched.
void takeOverWatchedReplay(bool record);
