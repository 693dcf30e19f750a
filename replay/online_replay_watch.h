// Watching an online replay in the window (--replay FILE, File > Watch Replay...): the recorded
// match played again at its 120 steps a second, both players' views split as in a local game.
// The watching pauses while the game does (Esc, the window losing the keyboard) and starts
// paused, as the game starts: Esc sets it going.
#pragma once
#include <string>

// Opens the online replay at `path`; nothing else changes. False, with `why` naming the file
// and line, when there is nothing to watch.
bool openOnlineWatching(const std::string& path, std::string& why);

// Whether an online replay is being watched: the frame is runWatchedOnlineFrame.
bool watchingOnline();

// Sets the recorded match's start up and watches it from now; call it with the game at its
// start state.
void beginWatchedMatch();

// Whether the watching has reached the replay's end or its first damaged line.
bool onlineWatchingOver();

// What the watching told at its end or damaged line (and on stderr), for the menu bar; empty
// before.
const std::string& onlineWatchNotice();

// Ends the watching: the game's own frame again.
void stopOnlineWatching();

// One drawn frame of the watching, in place of the game's frame: the steps due by the watching's
// clock, the sounds, both views. At the replay's end or its first damaged line it says so, on
// stderr and in the window, and holds still on the last state.
void runWatchedOnlineFrame();
