// The map: drawing the trails in, and a breadth-first count of each cycle's room.
#include "computer/arena_grid.h"

#include "computer/sight.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr std::uint8_t kFree = 0;
constexpr std::uint8_t kBlocked = 1;

// Owners in a room count.
constexpr std::uint8_t kNobody = 0;
constexpr std::uint8_t kOwn = 1;
constexpr std::uint8_t kRival = 2;
constexpr std::uint8_t kBoth = 3;

// Serves both axes, since the arena is square: cellAt uses it for rows by passing z. The clamp
// matters at the far edge, where x = kArenaHalfSize gives 100, one past the last column, and is
// brought back to 99.
int column(float x) {
    const int c = static_cast<int>(std::floor((x + kArenaHalfSize) / kCellSize));
    return std::clamp(c, 0, kGridSide - 1);
}

// Closes the outermost ring of cells. countRoom relies on it: its steps are plain index offsets,
// and the blocked ring keeps them from running off the end of one row into the next.
void blockBorder(ArenaGrid& grid) {
    for (int i = 0; i < kGridSide; ++i) {
        grid.blocked[i] = kBlocked;
        grid.blocked[(kGridSide - 1) * kGridSide + i] = kBlocked;
        grid.blocked[i * kGridSide] = kBlocked;
        grid.blocked[i * kGridSide + kGridSide - 1] = kBlocked;
    }
}

// Fills the rectangle between the two corners, which is a single line of cells for an axis-aligned
// segment. Taking min and max lets the segment run either way.
void blockSegment(ArenaGrid& grid, float x1, float z1, float x2, float z2) {
    const int c1 = column(x1), c2 = column(x2), r1 = column(z1), r2 = column(z2);
    for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r) {
        for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c) {
            grid.blocked[r * kGridSide + c] = kBlocked;
        }
    }
}

// One of the two differences is zero on an axis-aligned segment, so the sum is its length.
float openLength(int player) {
    const Trail& trail = gameState.players[player].trail;
    const std::int32_t n = trail.headIndex;
    return std::fabs(headX(player) - trail.startX[n]) + std::fabs(headZ(player) - trail.startZ[n]);
}

// Whether the trail still continues what the map holds of it; a new round (or a new game)
// starts it again from its first corner, shorter.
bool continues(int player, const TrailMark& mark) {
    const Trail& trail = gameState.players[player].trail;
    if (trail.headIndex < mark.segments) return false;
    if (trail.startX[mark.segments] != mark.cornerX) return false;
    if (trail.startZ[mark.segments] != mark.cornerZ) return false;
    // Lengths compare only while the same segment is open; once it has closed, the new open one
    // may well be shorter.
    return trail.headIndex > mark.segments || openLength(player) >= mark.openLength;
}

void drawTrail(ArenaGrid& grid, int player, TrailMark& mark) {
    const Trail& trail = gameState.players[player].trail;
    // Starts at the segment that was open last time, because it has grown to its real end since.
    // With mark.segments 2 and headIndex 4, segments 2 and 3 are drawn as closed and 4 up to the
    // head.
    for (std::int32_t k = mark.segments; k < trail.headIndex; ++k) {
        blockSegment(grid, trail.startX[k], trail.startZ[k], trail.endX[k], trail.endZ[k]);
    }
    const std::int32_t n = trail.headIndex;
    blockSegment(grid, trail.startX[n], trail.startZ[n], headX(player), headZ(player));
    mark.segments = n;
    mark.cornerX = trail.startX[n];
    mark.cornerZ = trail.startZ[n];
    mark.openLength = openLength(player);
}

}  // namespace

bool syncGrid(ArenaGrid& grid) {
    // One restarted trail is enough to redraw both, as a blocked cell doesn't record whose trail
    // filled it.
    const bool fresh = !continues(0, grid.marks[0]) || !continues(1, grid.marks[1]);
    if (fresh) {
        std::fill(std::begin(grid.blocked), std::end(grid.blocked), kFree);
        blockBorder(grid);
        // Zeroed marks make drawTrail begin again at segment 0.
        grid.marks[0] = {};
        grid.marks[1] = {};
    }
    drawTrail(grid, 0, grid.marks[0]);
    drawTrail(grid, 1, grid.marks[1]);
    return fresh;
}

int cellAt(float x, float z) {
    return column(z) * kGridSide + column(x);
}

// Works on row and column so that a step off a row's end is caught: from cell 299 in direction 1
// the column becomes 100 and the result is -1, not cell 300.
int cellBeside(int cell, Direction direction) {
    const int row = cell / kGridSide, column = cell % kGridSide;
    const int r = row + (direction == 2 ? 1 : direction == 0 ? -1 : 0);
    const int c = column + (direction == 1 ? 1 : direction == 3 ? -1 : 0);
    if (r < 0 || r >= kGridSide || c < 0 || c >= kGridSide) return -1;
    return r * kGridSide + c;
}

// Breadth-first from both starts through one queue, so cells come out in order of distance. In a
// closed corridor of cells 201 to 205 with the starts at its ends, each side gets 2, cell 203 is
// contested and visited is 5.
RoomCount countRoom(const ArenaGrid& grid, int ownCell, int rivalCell, RoomScratch& scratch) {
    std::fill(std::begin(scratch.distance), std::end(scratch.distance), std::int16_t{-1});
    int head = 0, tail = 0;
    const auto seed = [&](int cell, std::uint8_t owner) {
        // Both starts in one cell: it is already queued, so only its owner changes, and the count
        // ends with no room for either.
        if (scratch.distance[cell] == 0) {
            scratch.owner[cell] = kBoth;
            return;
        }
        scratch.distance[cell] = 0;
        scratch.owner[cell] = owner;
        // A cell is queued only when its distance is first set, so the queue never needs more than
        // kGridCells entries.
        scratch.queue[tail++] = static_cast<std::int16_t>(cell);
    };
    seed(ownCell, kOwn);
    if (rivalCell >= 0) seed(rivalCell, kRival);
    RoomCount count = {0, 0, 0};
    constexpr int kSteps[4] = {1, -1, kGridSide, -kGridSide};
    while (head < tail) {
        const int cell = scratch.queue[head++];
        const std::uint8_t owner = scratch.owner[cell];
        // A cell both reach at once belongs to neither and leads nobody further.
        if (owner == kBoth) continue;
        if (owner == kOwn) ++count.own;
        if (owner == kRival) ++count.rival;
        const std::int16_t next = static_cast<std::int16_t>(scratch.distance[cell] + 1);
        for (int step : kSteps) {
            const int n = cell + step;
            // The border ring is blocked, so a step from an inner cell stays on the map; a start
            // cell on the ring has only the steps that stay on it.
            if (n < 0 || n >= kGridCells || grid.blocked[n] != kFree) continue;
            if (scratch.distance[n] < 0) {
                scratch.distance[n] = next;
                scratch.owner[n] = owner;
                scratch.queue[tail++] = static_cast<std::int16_t>(n);
            } else if (scratch.distance[n] == next && scratch.owner[n] != owner) {
                // This comes in time: cells at distance `next` leave the queue only after those
                // one step nearer, so the owner is settled before the cell is counted or spreads.
                scratch.owner[n] = kBoth;
            }
        }
    }
    count.visited = tail;
    return count;
}

int blockStretch(ArenaGrid& grid, float x1, float z1, float x2, float z2, int* changed,
                 int capacity) {
    const int c1 = column(x1), c2 = column(x2), r1 = column(z1), r2 = column(z2);
    int count = 0;
    for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r) {
        for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c) {
            const int cell = r * kGridSide + c;
            // Cells already blocked are not recorded, so undoing the stretch can't open a real
            // trail or the border. Once `changed` is full the remaining cells stay as they were,
            // which keeps the undo exact.
            if (grid.blocked[cell] != kFree || count == capacity) continue;
            grid.blocked[cell] = kBlocked;
            changed[count++] = cell;
        }
    }
    return count;
}

// Takes the joined list of several stretches too, in any order, since no cell is recorded twice.
// Undo before the next syncGrid, or a cell a trail has since entered would be freed and not
// redrawn.
void unblockCells(ArenaGrid& grid, const int* changed, int count) {
    for (int i = 0; i < count; ++i) grid.blocked[changed[i]] = kFree;
}
