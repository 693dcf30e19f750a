// The yardstick for the computer players: a driver that turns only when a wall is close ahead,
// toward the side with the longer free road, pressing at once.
#pragma once
#include "game/player_command.h"

// Wall distance ahead, world units, at which the yardstick turns.
inline constexpr float kBaselineTurnDistance = 100.0f;

// Player `player`'s command from the yardstick driver; a seat's command source.
PlayerCommand baselineCommand(int player);
