// The menu during an online game: the commands that would change the match on one machine only
// are off, and the local player's camera choices become the match's step choices.
#pragma once
#include <cstdint>

// Turns the menu's commands that do not belong in an online game of `player` (0, 1 or
// kNoLocalPlayer of net/rollback.h: a watcher) off (`online`), or all back on.
void setOfflineCommands(bool online, int player);

// Player `player`'s camera as its menu shows it, as one step choice (kCameraFirstPerson... with
// the snap bits of net/step_input.h): the match starts every camera alike, then each player's own
// choice applies from step 0.
std::uint8_t checkedCamera(int player);
