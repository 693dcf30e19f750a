// A look over both players' next moves on the map: a minimax search with alpha-beta cut-offs and
// iterative deepening, each position weighed by the cells each player reaches first; once the two
// are cut apart, by the room the seat can still ride, its opponent standing still.
#pragma once
#include <cstdint>

#include "computer/arena_grid.h"
#include "game/game_state.h"

// The most first moves a search weighs: straight on, left and right.
inline constexpr int kMostFirstMoves = 3;

// Deepest search, plies of the seat's own moves; a ply is one cell of ride for each player.
inline constexpr int kDeepestSearch = 12;

// Working space of the search beside the room counts; its contents mean nothing between searches.
struct SearchScratch {
    std::int32_t label[kGridCells];  // which flood reached a cell in the usable-room count
    std::int32_t queue[kGridCells];
    std::int32_t floods;  // the last label given out
};

// One rider on the map as a search starts: its cell and the way it rides into the next.
struct Rider {
    std::int32_t cell;
    Direction direction;
};

// What a search is asked: the seat's first moves (their directions, taken from `own.cell`), the
// opponent, whether the two are cut apart, and its bounds.
struct SearchTask {
    Rider own;
    Rider rival;
    Direction firstMoves[kMostFirstMoves];
    std::int32_t firstMoveCount;
    bool apart;                  // the opponent cannot reach the seat's room: it stands still
    std::int32_t straightPlies;  // after a turn the seat rides on at least this many plies
    std::int64_t work;           // cells the search may visit in all, depth 1's among them; depth
                                 // 1 is finished even past it
    float straightBonus;         // cells added to the value of riding on
};

// What a search found: the value of each first move (cells; the larger the better for the seat)
// by the deepest search finished, and how deep that was in plies.
struct SearchResult {
    float values[kMostFirstMoves];
    std::int32_t depth;
};

// Searches `task` on `grid`, which it changes while it searches and leaves as it found it.
SearchResult searchMoves(ArenaGrid& grid, const SearchTask& task, RoomScratch& rooms,
                         SearchScratch& scratch);

// Whether the room reached from `ownCell` holds no cell beside `rivalCell`: the two can no
// longer meet. Visits the room once.
bool cutApart(const ArenaGrid& grid, int ownCell, int rivalCell, RoomScratch& rooms);
