// What a computer player sees ahead: how far a cycle can ride from a point before a wall, read
// exactly from both trails and the boundary, as the collision tests would find it.
#pragma once
#include "game/game_state.h"

// Distance in world units from (x, z) along `direction` to the nearest wall across that way:
// a segment of either trail or the arena boundary. The opponent's open segment counts as
// reaching on as far as the opponent will have ridden by the time `viewer` gets there (both
// ride at the same speed), unless the round's crash has stopped it. `viewer` is 0 or 1.
float freeDistance(int viewer, float x, float z, Direction direction);

// Where player `player`'s open segment ends: its cycle. Read from the cycle, not the trail: in
// the first frame of a round the trail's end still holds the last round's until the cycle moves.
float headX(int player);
float headZ(int player);

// The direction after a left (`left` true) or right turn from `direction`.
Direction turnedDirection(Direction direction, bool left);

// The unit step of `direction` on x and on z.
float stepX(Direction direction);
float stepZ(Direction direction);
