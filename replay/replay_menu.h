// File > Watch Replay...: the replay folder's files in a popup list, newest first, each with its
// date, length and final score; the one chosen is watched in a fresh run of the game.
#pragma once
#include <string>

// The menu command: the list is shown after the pass (only the game shows it).
void askForReplayList();

// Call after every pass: shows the list when it was asked for. Returns the path of the replay
// chosen from it since the last call; empty when none was.
std::string chosenReplay();

// One row of the list for the replay file at `path`: "2026-12-22 11:01:38   0:35   2 : 5",
// with "?" for a length or score the file does not give (a run that ended without its summary).
std::string replayRow(const std::string& path);
