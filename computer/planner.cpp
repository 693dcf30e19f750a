// The choice of a turn: the exact distances ahead rule out what would crash, the map's room
// counts weigh what is left.
#include "computer/planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "computer/ride_out.h"
#include "computer/search.h"
#include "computer/sight.h"
#include "cycles/steering.h"

namespace {

// Cells one choice's own ride may block on the map before its room is counted.
constexpr int kMaxTemporaryCells = 16;

// A road is a dead end when the room its turns can ride into is less than this share of the
// cells reached plainly (one in eight).
constexpr int kDeadEndShare = 8;

// How one choice leaves the cycle.
struct Option {
    Choice choice;
    Direction direction;  // travel after it
    float room;           // by the skill's measure; the larger the better
    float freeAhead;      // world units free after the turn point, along `direction`
    bool viable;          // no crash before the press after it can land
};

const PlayerState& me(int player) {
    return gameState.players[player];
}

// Blocks on the map `player`'s ride to its turn point `lead` ahead and one cell beyond it toward
// `after`, as the cycle will have blocked them, adding the cells changed to `changed`; the cell
// the ride ends in.
int blockRide(PlanSpace& space, int player, float lead, Direction after, int* changed, int& count) {
    const Direction now = me(player).direction;
    const float x = headX(player), z = headZ(player);
    const float turnX = x + stepX(now) * lead, turnZ = z + stepZ(now) * lead;
    const float nextX = turnX + stepX(after) * kCellSize, nextZ = turnZ + stepZ(after) * kCellSize;
    count +=
        blockStretch(space.grid, x, z, turnX, turnZ, changed + count, kMaxTemporaryCells - count);
    count += blockStretch(space.grid, turnX, turnZ, nextX, nextZ, changed + count,
                          kMaxTemporaryCells - count);
    return cellAt(nextX, nextZ);
}

// The ride of `player` to `lead` ahead, stopped a cell short of the wall ahead, blocked on the
// map as the cycle will have blocked it, the cells changed added to `changed`; the cell it ends
// in.
int blockLead(PlanSpace& space, int player, float lead, int* changed, int& count) {
    const Direction d = me(player).direction;
    const float x = headX(player), z = headZ(player);
    const float reach = std::clamp(freeDistance(player, x, z, d) - kCellSize, 0.0f, lead);
    const float endX = x + stepX(d) * reach, endZ = z + stepZ(d) * reach;
    count +=
        blockStretch(space.grid, x, z, endX, endZ, changed + count, kMaxTemporaryCells - count);
    return cellAt(endX, endZ);
}

float frameRide() {
    return kCycleSpeed * kLongestFrameSeconds;
}

int cellsFor(float distance) {
    return static_cast<int>(std::ceil(distance / kCellSize));
}

// The room a choice leaves the cycle alone: the cells it can still reach, unless the road after
// the choice is a dead end, where its turns off that road find nothing wide enough to ride into
// and only the road itself is room. The opponent's road ahead, as far as it rides while the press
// comes, is no room: a lane across it closes before the cycle gets there. `nextLead`: how far
// beyond the choice's turn point the press after it lands.
float ownRoomOf(int player, float lead, float nextLead, Direction after, PlanSpace& space) {
    int changed[kMaxTemporaryCells];
    int count = 0;
    blockLead(space, 1 - player, lead, changed, count);
    const Direction now = me(player).direction;
    const float x = headX(player), z = headZ(player);
    const float turnX = x + stepX(now) * lead, turnZ = z + stepZ(now) * lead;
    // Riding on, the next decision's turn point is this one's a cell of the map later at most
    // (a decision stands until the turn point moves into another cell), and a frame further.
    // After a turn, the press after it lands `nextLead` beyond the turn point, as late again.
    const bool straight = after == now;
    const float firstTurn =
        straight ? lead + kCellSize + 2.0f * frameRide() : nextLead + kCellSize + frameRide();
    const RideOutRule rule = {cellsFor(firstTurn), cellsFor(kTurnClearance + nextLead)};
    int rideStart = cellAt(x, z);
    if (!straight) {
        count += blockStretch(space.grid, x, z, turnX, turnZ, changed + count,
                              kMaxTemporaryCells - count);
        rideStart = cellAt(turnX, turnZ);
    }
    const int rideOut = rideOutRoom(space.grid, rideStart, after, rule, space.scratch);
    const int ownCell = blockRide(space, player, lead, after, changed, count);
    const int reached = countRoom(space.grid, ownCell, -1, space.scratch).own;
    unblockCells(space.grid, changed, count);
    // Deliberate: the ride-out count weighs only a dead end (a road no longer than the map, a
    // small share of the cells reached); where it finds a way out, the plain count decides, as
    // the ride-out count's turning rule is rougher than the exact test a turn is made by.
    const bool deadEnd = rideOut < kGridSide && kDeadEndShare * rideOut < reached;
    return static_cast<float>(deadEnd ? rideOut : reached);
}

// The free road after a turn to `after` that lands `lead` ahead or up to a frame's ride sooner:
// the shorter of the two ends, so a wall ending between them is not missed.
float freeAfterTurn(int player, float lead, Direction after) {
    const Direction now = me(player).direction;
    float least = std::numeric_limits<float>::infinity();
    for (float at : {lead - frameRide(), lead}) {
        const float x = headX(player) + stepX(now) * at, z = headZ(player) + stepZ(now) * at;
        least = std::min(least, freeDistance(player, x, z, after));
    }
    return least;
}

}  // namespace

bool turnBlocked(int player, bool left, float lead) {
    return freeAfterTurn(player, lead, turnedDirection(me(player).direction, left)) <
           kTurnClearance;
}

bool mustTurn(int player, float lead) {
    const float ahead = freeDistance(player, headX(player), headZ(player), me(player).direction);
    return ahead - lead - 2.0f * frameRide() < kTurnClearance;
}

namespace {

// Plies the seat rides on after a turn before its next press can land: the next press is
// decided a frame after the last at the soonest, and comes after a reaction and no sooner than
// the least time between presses.
std::int32_t straightPliesOf(const SkillRules& rules) {
    const float soonest =
        std::max(rules.pressIntervalSeconds, rules.reactionSeconds + kLongestFrameSeconds);
    const float ride = kCycleSpeed * soonest;
    return std::max(0, static_cast<std::int32_t>(std::ceil(ride / kCellSize)) - 1);
}

// The values of the viable options by a search from the turn point `lead` ahead, written into
// their `room`.
void searchOptions(int player, const SkillRules& rules, float lead, bool apart, Option* options,
                   PlanSpace& space) {
    const int rival = 1 - player;
    int changed[kMaxTemporaryCells];
    int count = 0;
    const int ownCell = blockLead(space, player, lead, changed, count);
    const int rivalCell =
        apart ? cellAt(headX(rival), headZ(rival)) : blockLead(space, rival, lead, changed, count);
    SearchTask task = {{ownCell, me(player).direction},
                       {rivalCell, me(rival).direction},
                       {},
                       0,
                       apart,
                       straightPliesOf(rules),
                       rules.searchWork,
                       rules.choiceMargin};
    int searched[kMostFirstMoves];
    for (int i = 0; i < 3; ++i) {
        if (!options[i].viable) continue;
        searched[task.firstMoveCount] = i;
        task.firstMoves[task.firstMoveCount++] = options[i].direction;
    }
    const SearchResult result = searchMoves(space.grid, task, space.scratch, space.search);
    unblockCells(space.grid, changed, count);
    for (int k = 0; k < task.firstMoveCount; ++k) options[searched[k]].room = result.values[k];
}

}  // namespace

Choice chooseTurn(int player, const SkillRules& rules, float lead, float nextLead, bool forced,
                  PlanSpace& space) {
    const Direction now = me(player).direction;
    Option options[3] = {
        {Choice::Straight, now, 0.0f, 0.0f, !forced},
        {Choice::Left, turnedDirection(now, true), 0.0f, 0.0f, true},
        {Choice::Right, turnedDirection(now, false), 0.0f, 0.0f, true},
    };
    int viable = 0;
    for (Option& option : options) {
        if (option.choice != Choice::Straight) {
            option.freeAhead = freeAfterTurn(player, lead, option.direction);
            option.viable = option.freeAhead > kTurnClearance + nextLead;
        }
        viable += option.viable ? 1 : 0;
    }
    if (viable == 0) {
        // Only when forced is nothing viable: the turn with the longer road at least puts the
        // crash off.
        return options[1].freeAhead >= options[2].freeAhead ? Choice::Left : Choice::Right;
    }
    if (viable == 1) {
        for (const Option& option : options) {
            if (option.viable) return option.choice;
        }
    }
    const int rival = 1 - player;
    const bool apart = cutApart(space.grid, cellAt(headX(player), headZ(player)),
                                cellAt(headX(rival), headZ(rival)), space.scratch);
    const bool searching = rules.measure == RoomMeasure::Search || (apart && rules.searchWork > 0);
    if (searching) {
        searchOptions(player, rules, lead, apart, options, space);
    } else {
        for (Option& option : options) {
            if (!option.viable) continue;
            option.room = ownRoomOf(player, lead, nextLead, option.direction, space);
            if (option.choice == Choice::Straight) option.room += rules.choiceMargin;
        }
    }
    // Riding on by default: the search and the room count have already given it its margin.
    const Option* best = nullptr;
    for (const Option& option : options) {
        if (!option.viable) continue;
        // Of two equal turns the one with more free road ahead.
        if (best == nullptr || option.room > best->room ||
            (option.room == best->room && option.freeAhead > best->freeAhead)) {
            best = &option;
        }
    }
    return best->choice;
}
