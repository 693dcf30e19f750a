// A computer player in a seat: it watches the game record as the players see it and makes its
// player's command each frame, pressing and releasing the turn controls as a person would.
#pragma once
#include <cstdint>
#include <memory>

#include "computer/skills.h"
#include "game/player_command.h"

// Gives player `player`'s (0 or 1) computer mind `skill` and starts it afresh.
void setComputerSkill(int player, Skill skill);

// The skill of player `player`'s computer mind (Normal until set).
Skill computerSkill(int player);

// Seeds the one generator both computer players draw from. Draws nothing: a mind draws its
// first reaction when it takes a seat, so a run seeded with the start value (1) draws as one
// never seeded.
void seedComputerPlayers(std::uint64_t seed);

// Player `player`'s command for this frame, made by its computer mind; a seat's command source.
// Call it once per frame, after the input polls. It never allocates.
PlayerCommand computerCommand(int player);

// The computer players' minds, plans and generator, for a whole-program snapshot of a watched run.
struct ComputerSeatsPart;

// A copy of it as it stands now.
std::shared_ptr<const ComputerSeatsPart> saveComputerSeatsPart();

// Makes `part` the state again.
void restoreComputerSeatsPart(const ComputerSeatsPart& part);
