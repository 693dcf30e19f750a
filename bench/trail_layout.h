// Both players' trails laid out directly in the game record for the benchmarks: staircases of
// any length that leave the cycles free to drive on, each in view of the other player's camera.
#pragma once
#include <cstdint>

// How far one lap of the benchmark's driving takes each cycle before it is put back, in world
// units; the free stretch ahead of each cycle is longer than this.
inline constexpr float kLapLength = 300.0f;

// Gives each player a trail of `segments` closed segments (0 to kTrailCapacity - 1) ending at
// its cycle, which stands at the trail's last corner facing away from it, uncrashed. Player 1's
// staircase lies behind it to one side, player 2's behind it to the other, so each cycle's line
// crosses no wall for more than kLapLength plus the look-ahead, and each trail lies ahead of
// the other player's camera. Keeps everything resetRound set otherwise.
void layTrails(std::int32_t segments);

// Puts both cycles back at their trails' last corners (the head segments length 0 again).
void returnCyclesToCorners();
