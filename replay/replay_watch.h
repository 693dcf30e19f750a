// Watching a replay file in the window (--replay FILE): the file is read a few lines ahead of
// the pass that plays them, and the platform plays them in place of the live input.
#pragma once
#include <string>

// Opens the replay at `path` and reads its header; call it before start-up. False, with a
// message on stderr naming the file and line, when there is nothing to watch (no such file, an
// empty file, a header that is not valid or from a newer version).
bool startWatching(const std::string& path);

// Applies the settings the replay's run started from; call it after start-up.
void applyWatchedSettings();

// Keeps the platform's queue of recorded passes filled; call it before every pass. At the first
// line that is not valid it says so on stderr and in the window, naming the line, and reads no
// further: what came before it plays.
void feedWatchedReplay();
