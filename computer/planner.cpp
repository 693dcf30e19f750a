// The choice of a turn: the exact distances ahead rule out what would crash, the map's room
// counts weigh what is left.
#include "computer/planner.h"

#include <algorithm>
#include <limits>

#include "computer/sight.h"
#include "cycles/steering.h"

namespace {

// Cells one choice's own ride may block on the map before its room is counted.
constexpr int kMaxTemporaryCells = 16;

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

// The split of the arena after the rival's worst reply for us: its three choices from its own
// turn point, of those that do not run it into a wall.
float splitAfterReplies(PlanSpace& space, int player, int ownCell, float lead) {
    const int rival = 1 - player;
    const Direction travel = me(rival).direction;
    float worst = std::numeric_limits<float>::infinity();
    for (Direction reply :
         {travel, turnedDirection(travel, true), turnedDirection(travel, false)}) {
        int changed[kMaxTemporaryCells];
        int count = 0;
        const int rivalCell = blockRide(space, rival, lead, reply, changed, count);
        const bool open = space.grid.blocked[rivalCell] == 0 ||
                          std::find(changed, changed + count, rivalCell) != changed + count;
        if (open || reply == travel) {
            const RoomCount room = countRoom(space.grid, ownCell, rivalCell, space.scratch);
            worst = std::min(worst, static_cast<float>(room.own - room.rival));
        }
        unblockCells(space.grid, changed, count);
    }
    return worst;
}

// The room a choice leaves by the skill's measure.
float roomOf(int player, const SkillRules& rules, float lead, Direction after, PlanSpace& space) {
    int changed[kMaxTemporaryCells];
    int count = 0;
    const int ownCell = blockRide(space, player, lead, after, changed, count);
    float room = 0.0f;
    if (rules.measure == RoomMeasure::OwnRoom) {
        room = static_cast<float>(countRoom(space.grid, ownCell, -1, space.scratch).own);
    } else if (rules.measure == RoomMeasure::VoronoiSplit) {
        const int rival = 1 - player;
        const Direction travel = me(rival).direction;
        const int rivalCell =
            cellAt(headX(rival) + stepX(travel) * lead, headZ(rival) + stepZ(travel) * lead);
        const RoomCount split = countRoom(space.grid, ownCell, rivalCell, space.scratch);
        room = static_cast<float>(split.own - split.rival);
    } else {
        room = splitAfterReplies(space, player, ownCell, lead);
    }
    unblockCells(space.grid, changed, count);
    return room;
}

float frameRide() {
    return kCycleSpeed * kLongestFrameSeconds;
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

Choice chooseTurn(int player, const SkillRules& rules, float lead, float nextLead, bool forced,
                  PlanSpace& space) {
    const Direction now = me(player).direction;
    Option options[3] = {
        {Choice::Straight, now, 0.0f, 0.0f, !forced},
        {Choice::Left, turnedDirection(now, true), 0.0f, 0.0f, true},
        {Choice::Right, turnedDirection(now, false), 0.0f, 0.0f, true},
    };
    for (Option& option : options) {
        if (option.choice == Choice::Straight) continue;
        option.freeAhead = freeAfterTurn(player, lead, option.direction);
        option.viable = option.freeAhead > kTurnClearance + nextLead;
    }
    // Riding on by default: only a turn that wins enough room is taken by choice.
    const Option* best = nullptr;
    float bestRoom = -std::numeric_limits<float>::infinity();
    for (Option& option : options) {
        if (!option.viable) continue;
        option.room = roomOf(player, rules, lead, option.direction, space);
        const float bonus = option.choice == Choice::Straight ? rules.choiceMargin : 0.0f;
        const float score = option.room + bonus;
        // Of two equal turns the one with more free road ahead.
        if (best == nullptr || score > bestRoom ||
            (score == bestRoom && option.freeAhead > best->freeAhead)) {
            best = &option;
            bestRoom = score;
        }
    }
    if (best != nullptr) return best->choice;
    // Only when forced is nothing viable: the turn with the longer road at least puts the crash
    // off.
    return options[1].freeAhead >= options[2].freeAhead ? Choice::Left : Choice::Right;
}
