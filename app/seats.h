// The seats: where each player's command comes from. Every seat starts at the local controls;
// a computer player, a recording or a remote player takes a seat by giving it another source.
#pragma once
#include <memory>
#include "game/player_command.h"

// A source of one player's command for the current frame; called once per frame, after the
// input polls, with the player (0 or 1) it drives.
using CommandSource = PlayerCommand (*)(int player);

// Gives player `player`'s seat (0 or 1) to `source`; nullptr gives it back to the local controls.
void setSeatSource(int player, CommandSource source);

// Whether player `player`'s seat is at the local controls.
bool seatIsLocal(int player);

// Fills playerCommands from both seats, player 1 first.
void readSeats();

// Each seat's command source, for a whole-program snapshot of a watched run.
struct SeatSourcesPart;

// A copy of it as it stands now.
std::shared_ptr<const SeatSourcesPart> saveSeatSourcesPart();

// Makes `part` the state again.
void restoreSeatSourcesPart(const SeatSourcesPart& part);
