// The search over both players' moves: the seat moves, then its opponent replies, one cell each,
// and the deepest line both can ride is weighed on the map. The work is counted in cells visited,
// never in time, so the same position always gives the same answer.
#include "computer/search.h"

#include <algorithm>
#include <iterator>

#include "computer/sight.h"

namespace {

// Values of a line that ends in a crash: beyond any count of cells, and a later crash (the ply
// added or taken off) better for the one who crashes.
constexpr float kLost = -1.0e6f;
constexpr float kWon = 1.0e6f;
constexpr float kUnbounded = 1.0e9f;

// The flood labels are started again before they could run over.
constexpr std::int32_t kMostFloods = 1 << 30;

constexpr std::uint8_t kFree = 0;
constexpr std::uint8_t kBlocked = 1;

struct Search {
    ArenaGrid& grid;
    RoomScratch& rooms;
    SearchScratch& scratch;
    bool apart;
    std::int32_t straightPlies;
    std::int64_t work;  // cells still to visit
    bool limited;       // the work bounds this depth (depth 1 is always finished)
    bool exhausted;     // it ran out: this depth's values mean nothing
};

bool open(const ArenaGrid& grid, int cell) {
    return cell >= 0 && grid.blocked[cell] == kFree;
}

// The cells of the largest room beside `cell` the seat can still enter: a cell that splits its
// room leaves it one part only, the other is wasted.
float usableRoom(Search& s, int cell) {
    SearchScratch& sc = s.scratch;
    if (sc.floods > kMostFloods) {
        std::fill(std::begin(sc.label), std::end(sc.label), 0);
        sc.floods = 0;
    }
    const std::int32_t first = sc.floods + 1;
    int largest = 0;
    for (Direction d = 0; d < 4; ++d) {
        const int start = cellBeside(cell, d);
        if (!open(s.grid, start) || sc.label[start] >= first) continue;
        const std::int32_t label = ++sc.floods;
        int head = 0, tail = 0;
        sc.label[start] = label;
        sc.queue[tail++] = start;
        while (head < tail) {
            const int at = sc.queue[head++];
            for (Direction step = 0; step < 4; ++step) {
                const int n = cellBeside(at, step);
                if (!open(s.grid, n) || sc.label[n] >= first) continue;
                sc.label[n] = label;
                sc.queue[tail++] = n;
            }
        }
        s.work -= tail;
        largest = std::max(largest, tail);
    }
    return static_cast<float>(largest);
}

// The value of the position for the seat: its usable room once apart, else the cells it reaches
// first less those its opponent reaches first.
float evaluate(Search& s, int ownCell, int rivalCell) {
    if (s.limited && s.work <= 0) {
        s.exhausted = true;
        return 0.0f;
    }
    if (s.apart) return usableRoom(s, ownCell);
    const RoomCount count = countRoom(s.grid, ownCell, rivalCell, s.rooms);
    s.work -= count.visited;
    return static_cast<float>(count.own - count.rival);
}

float ownMoves(Search& s, Rider own, Rider rival, int depth, float alpha, float beta, int ridesOn,
               int ply);

// The opponent's reply to the seat's move into `own`: the worst for the seat.
float rivalMoves(Search& s, Rider own, Rider rival, int depth, float alpha, float beta, int ridesOn,
                 int ply) {
    if (s.apart) {
        if (depth <= 1) return evaluate(s, own.cell, rival.cell);
        return ownMoves(s, own, rival, depth - 1, alpha, beta, ridesOn, ply + 1);
    }
    float worst = kUnbounded;
    for (int i = 0; i < 3 && !s.exhausted; ++i) {
        const Direction d = i == 0 ? rival.direction : turnedDirection(rival.direction, i == 1);
        const int next = cellBeside(rival.cell, d);
        float value = 0.0f;
        if (next == own.cell) {
            // Both ride into the same cell: which one the crossing test takes turns on a few
            // units of timing the map does not hold. Deliberate: counted as nearly a crash, so
            // the seat does not race its opponent for a cell.
            value = kLost / 2;
        } else if (!open(s.grid, next)) {
            value = kWon - static_cast<float>(ply);
        } else {
            s.grid.blocked[next] = kBlocked;
            const Rider moved = {next, d};
            value = depth <= 1 ? evaluate(s, own.cell, next)
                               : ownMoves(s, own, moved, depth - 1, alpha, beta, ridesOn, ply + 1);
            s.grid.blocked[next] = kFree;
        }
        worst = std::min(worst, value);
        beta = std::min(beta, value);
        if (alpha >= beta) break;
    }
    return worst;
}

// The seat's move along `d`: into the next cell, or a crash.
float ownMove(Search& s, Rider own, Direction d, Rider rival, int depth, float alpha, float beta,
              int ridesOn, int ply) {
    const int next = cellBeside(own.cell, d);
    if (!open(s.grid, next)) return kLost + static_cast<float>(ply);
    s.grid.blocked[next] = kBlocked;
    const int nextRidesOn = d == own.direction ? std::max(0, ridesOn - 1) : s.straightPlies;
    const float value = rivalMoves(s, {next, d}, rival, depth, alpha, beta, nextRidesOn, ply);
    s.grid.blocked[next] = kFree;
    return value;
}

float ownMoves(Search& s, Rider own, Rider rival, int depth, float alpha, float beta, int ridesOn,
               int ply) {
    float best = -kUnbounded;
    // Deliberate: a turn soon after the last is left out; the seat's press timing could not
    // follow it, and a line it cannot ride would only mislead the search.
    const int choices = ridesOn > 0 ? 1 : 3;
    for (int i = 0; i < choices && !s.exhausted; ++i) {
        const Direction d = i == 0 ? own.direction : turnedDirection(own.direction, i == 1);
        const float value = ownMove(s, own, d, rival, depth, alpha, beta, ridesOn, ply);
        best = std::max(best, value);
        alpha = std::max(alpha, value);
        if (alpha >= beta) break;
    }
    return best;
}

}  // namespace

bool cutApart(const ArenaGrid& grid, int ownCell, int rivalCell, RoomScratch& rooms) {
    countRoom(grid, ownCell, -1, rooms);
    for (Direction d = 0; d < 4; ++d) {
        const int beside = cellBeside(rivalCell, d);
        if (beside >= 0 && rooms.distance[beside] >= 0) return false;
    }
    return rooms.distance[rivalCell] < 0;
}

SearchResult searchMoves(ArenaGrid& grid, const SearchTask& task, RoomScratch& rooms,
                         SearchScratch& scratch) {
    Search s = {grid, rooms, scratch, task.apart, task.straightPlies, task.work, false, false};
    SearchResult result = {{}, 0};
    // The first moves in the order they are tried: the best of the last depth first.
    int order[kMostFirstMoves] = {0, 1, 2};
    for (int depth = 1; depth <= kDeepestSearch; ++depth) {
        s.limited = depth > 1;
        float values[kMostFirstMoves] = {};
        float alpha = -kUnbounded;
        for (int k = 0; k < task.firstMoveCount && !s.exhausted; ++k) {
            const int i = order[k];
            const Direction d = task.firstMoves[i];
            // A turn must win more than the straight road's bonus to be taken by choice.
            const float bonus = d == task.own.direction ? task.straightBonus : 0.0f;
            const float value =
                ownMove(s, task.own, d, task.rival, depth, alpha - bonus, kUnbounded, 0, 0) + bonus;
            values[i] = value;
            alpha = std::max(alpha, value);
        }
        if (s.exhausted) break;
        std::copy(std::begin(values), std::end(values), std::begin(result.values));
        result.depth = depth;
        // An insertion sort, stable and without the heap: equal values keep their order.
        for (int k = 1; k < task.firstMoveCount; ++k) {
            for (int j = k; j > 0 && values[order[j]] > values[order[j - 1]]; --j) {
                std::swap(order[j], order[j - 1]);
            }
        }
        // A line decided by crashes on every side gains nothing from looking deeper.
        const float best = values[order[0]];
        if (best >= kWon / 2 || best <= kLost / 2) break;
    }
    return result;
}
