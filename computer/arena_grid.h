// A map of the arena for the computer players' planning: which cells the trails and the
// boundary fill, kept in step with the trails frame by frame, and the room either cycle has.
#pragma once
#include <cstdint>

#include "game/game_state.h"

// Cells on each side of the map, and a cell's side in world units: the collision tests'
// look-ahead, so a corridor the map shows open is one a cycle can ride.
inline constexpr int kGridSide = 100;
inline constexpr int kGridCells = kGridSide * kGridSide;
inline constexpr float kCellSize = 2.0f * kArenaHalfSize / kGridSide;

// How far the map has taken in one player's trail.
struct TrailMark {
    std::int32_t segments;   // closed segments drawn in
    float cornerX, cornerZ;  // start of the open segment then
    float openLength;        // length of the open segment then, world units
};

// The map: a cell is blocked when a trail passes through it or it touches the boundary, where a
// cycle cannot ride.
struct ArenaGrid {
    std::uint8_t blocked[kGridCells];
    TrailMark marks[2];
};

// Working space of a room count; its contents mean nothing between counts.
struct RoomScratch {
    std::int16_t distance[kGridCells];
    std::uint8_t owner[kGridCells];
    std::int16_t queue[kGridCells];
};

// Cells a count gave each side.
struct RoomCount {
    std::int32_t own;
    std::int32_t rival;
    std::int32_t visited;  // cells the count visited, the contested ones too
};

// Brings the map up to date with both trails: draws in what they gained since the last call,
// or redraws it whole when a new round started meanwhile. True when it was redrawn.
bool syncGrid(ArenaGrid& grid);

// The cell holding (x, z), clamped into the map.
int cellAt(float x, float z);

// The map cell next to `cell` along `direction`, or -1 off the map.
int cellBeside(int cell, Direction direction);

// The cells reached from `ownCell` before `rivalCell` reaches them, and the other way round;
// cells both reach at once count for neither. `rivalCell` -1 counts the own room alone. The
// start cells are taken as free whatever the map says.
RoomCount countRoom(const ArenaGrid& grid, int ownCell, int rivalCell, RoomScratch& scratch);

// Blocks the cells from (x1, z1) to (x2, z2), one axis-aligned stretch, and writes each cell it
// changed into `changed` (room for `capacity`); the count written.
int blockStretch(ArenaGrid& grid, float x1, float z1, float x2, float z2, int* changed,
                 int capacity);

// Clears again the cells blockStretch changed.
void unblockCells(ArenaGrid& grid, const int* changed, int count);
