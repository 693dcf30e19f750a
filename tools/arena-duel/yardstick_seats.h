// The yardstick bots: simple drivers written from the descriptions of bots that beat the old
// computer players, each a seat's command source pressing in the rhythm of press_rhythm.h.
#pragma once
#include "game/player_command.h"

// Free road ahead, world units, within which the wall bot turns.
inline constexpr float kWallBotTurnDistance = 100.0f;

// The wall bot: turns only when a wall is within 100 units ahead, toward the side with the
// longer free road.
PlayerCommand wallBotCommand(int player);

// The region bot: every 4th frame, turns toward the larger open region of the 40-unit map.
PlayerCommand regionBotCommand(int player);

// The territory bot: of straight, left and right, the move whose next cell reaches more cells
// before the opponent does; once the two are cut apart, the move that keeps the larger room,
// hugging walls. One decision per cell it enters, or when a wall comes near.
PlayerCommand territoryBotCommand(int player);

// Puts both players' yardstick bots back to a match's start.
void resetYardsticks();
