// Crash tests: the mover's open segment against closed trail segments across it, the two open
// segments against each other, and the arena boundary. A hit only sets a crashed flag.
#pragma once
#include "game/game_state.h"

// How far ahead of its head a cycle counts a wall as hit, world units.
inline constexpr float kLookAhead = 40.0f;

// The one exception: player 1's own segments along x laid toward -x are caught from this far.
inline constexpr float kLookAheadOwnWestSegments = 50.0f;

// Whether the open segment of `mover` (travelling in `direction`) runs into closed segment k of
// `wall`, which runs across it, within `lookAhead` units beyond the head. Strict on both ends.
bool hitsClosedWall(const Trail& mover, Direction direction, const Trail& wall, int k,
                    float lookAhead);

// The two open segments against each other, when the cycles travel on different axes: the one
// that came within the look-ahead of the other's line later (the smaller depth) is flagged;
// equal depths flag neither. Runs in player 2's update, after both cycles have moved.
void checkCrossing();

// Flags player `mover` when its head is within the look-ahead of the boundary ahead.
void checkBoundary(int mover);

// Every test of player `mover`'s update, in its order: own trail, the opponent's trail, the
// crossing test (player 2 only), the boundary.
void runCollisionTests(int mover);
