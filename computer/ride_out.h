// The room a cycle can still turn into from a ride: the cells beside its road into which a turn
// finds road enough, and the room behind them. A cell beside the road is no way out where the
// road there is too narrow to turn into.
#pragma once
#include "computer/arena_grid.h"

// How far along a ride its first turn may come and how much road that turn needs.
struct RideOutRule {
    int firstTurnCells;  // cells from the start cell to the first one a turn may leave from
    int turnRoadCells;   // free cells a turn needs beside the ride, the first of them its way in
};

// The cells of the ride from `startCell` along `direction` up to the first blocked cell, plus the
// room reached from every cell a turn off it can enter by `rule`; cells a turn cannot enter are
// left out, and so is the room only they lead to. `grid` is changed while counting and left as
// it was found.
int rideOutRoom(ArenaGrid& grid, int startCell, Direction direction, const RideOutRule& rule,
                RoomScratch& scratch);
