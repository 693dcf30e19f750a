// The ride-out count: the ride's own cells are walls for the count, so the room beside them is
// reached only through the turns a cycle can make off it.
#include "computer/ride_out.h"

#include <algorithm>
#include <iterator>

#include "computer/sight.h"

namespace {

constexpr std::uint8_t kFree = 0;
constexpr std::uint8_t kBlocked = 1;

bool open(const ArenaGrid& grid, int cell) {
    return cell >= 0 && grid.blocked[cell] == kFree;
}

// Whether the `cells` cells from `cell` toward `side` are all free.
bool roadBeside(const ArenaGrid& grid, int cell, Direction side, int cells) {
    for (int k = 0; k < cells; ++k) {
        cell = cellBeside(cell, side);
        if (!open(grid, cell)) return false;
    }
    return true;
}

}  // namespace

int rideOutRoom(ArenaGrid& grid, int startCell, Direction direction, const RideOutRule& rule,
                RoomScratch& scratch) {
    // The ride is straight, so it crosses the map once at most.
    int ride[kGridSide];
    int length = 0;
    for (int cell = cellBeside(startCell, direction); open(grid, cell) && length < kGridSide;
         cell = cellBeside(cell, direction)) {
        ride[length++] = cell;
        grid.blocked[cell] = kBlocked;
    }
    std::fill(std::begin(scratch.distance), std::end(scratch.distance), std::int16_t{-1});
    int head = 0, tail = 0;
    const Direction sides[2] = {turnedDirection(direction, true),
                                turnedDirection(direction, false)};
    for (int i = std::max(0, rule.firstTurnCells - 1); i < length; ++i) {
        for (Direction side : sides) {
            const int entry = cellBeside(ride[i], side);
            if (!roadBeside(grid, ride[i], side, rule.turnRoadCells)) continue;
            if (scratch.distance[entry] >= 0) continue;
            scratch.distance[entry] = 0;
            scratch.queue[tail++] = static_cast<std::int16_t>(entry);
        }
    }
    while (head < tail) {
        const int cell = scratch.queue[head++];
        for (Direction step = 0; step < 4; ++step) {
            const int n = cellBeside(cell, step);
            if (!open(grid, n) || scratch.distance[n] >= 0) continue;
            scratch.distance[n] = 0;
            scratch.queue[tail++] = static_cast<std::int16_t>(n);
        }
    }
    for (int i = 0; i < length; ++i) grid.blocked[ride[i]] = kFree;
    return length + tail;
}
