// File > Watch Replay...: the replay folder's files in a popup list, newest first, each with its
// date, length, final score and whether it was local or online; the one chosen is watched.
#pragma once
#include <cstdint>
#include <string>

// What the list is asked for: the replay chosen is watched, or made into a video.
enum class ReplayListUse { Watch, Export };

// The menu command: the list is shown after the pass (only the game shows it).
void askForReplayList(ReplayListUse use = ReplayListUse::Watch);

// Call after every pass: shows the list when it was asked for. Returns the path of the replay
// chosen from it to watch since the last call; empty when none was.
std::string chosenReplay();

// The replay chosen from the list asked for to export, since the last call; empty when none
// was. Call after chosenReplay.
std::string replayChosenToExport();

// One row of the list for the replay file at `path`: its start, length, last score and kind,
// "2026-12-22 11:01:38   0:35   2 : 5   local, matches won 1 : 0" or "...   online, as player
// 2". Empty when the file is not offered: no valid summary (still recorded, or cut off), or
// under a second of play in it.
std::string replayRow(const std::string& path);

// Asks whether to leave the match in progress for the replay at `path`: "Watch the replay" or
// "Keep playing", in a dialog over the game.
void askBeforeWatching(const std::string& path);

// Carries out the question's answers; false for any other identifier.
bool chooseWatchAnswer(std::int32_t id);

// The replay whose question was answered "Watch the replay" since the last call; empty when
// none was.
std::string confirmedReplay();
