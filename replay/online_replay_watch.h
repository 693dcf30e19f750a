// Watching an online replay in the window (--replay FILE, File > Watch Replay...): the recorded
// match played again at its 120 steps a second, both players' views split as in a local game.
// The watching pauses while the game does (Esc, the window losing the keyboard) and starts
// paused, as the game starts: Esc sets it going.
#pragma once
#include <string>

// Opens the online replay at `path`; call it before start-up. False, with a message on stderr
// naming the file and line, when there is nothing to watch.
bool startWatchingOnline(const std::string& path);

// Whether an online replay is being watched: the frame is runWatchedOnlineFrame.
bool watchingOnline();

// Sets the recorded match's start up; call it after start-up.
void beginWatchedMatch();

// One drawn frame of the watching, in place of the game's frame: the steps due by the watching's
// clock, the sounds, both views. At the replay's end or its first damaged line it says so, on
// stderr and in the window, and holds still on the last state.
void runWatchedOnlineFrame();
