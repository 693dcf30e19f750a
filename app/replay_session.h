// Watching a replay inside the running game: the local game is left for it (asked first while
// a match is in progress), the game goes back to the state every run starts in for the watched
// run to start from, and once the replay is over Esc brings a fresh local game.
#pragma once
#include <cstdint>
#include <string>

// File > Watch Replay...'s choice: a file that is no replay is refused in the window and the
// game goes on as it was; while a local match is in progress the player is asked first.
void askToWatch(const std::string& path);

// --replay FILE: watches the replay openWatchedReplay opened, from the start state, before any
// pass.
void watchOpenedReplay();

// Carries out the question's answers (watch, keep playing); false for any other identifier.
bool chooseWatchCommand(std::int32_t id);

// Esc: once the watched replay is over, goes back to a fresh local game (true). False
// otherwise: Esc is the game's.
bool takeWatchEscape();
