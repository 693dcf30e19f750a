// The yardstick bots. Each reads the game as the state lines of arena-sim show it (both cycles
// and both trails) and presses in the pipe bots' rhythm; the region and territory bots share one
// 40-unit map of the trails.
#include "yardstick_seats.h"

#include "computer/arena_grid.h"
#include "computer/sight.h"
#include "game/game_state.h"
#include "press_rhythm.h"

namespace {

// Free road, world units, a turn must leave after it for a bot to take it: more than the
// collision tests' look-ahead, with a frame's ride to spare.
constexpr float kBotSideRoad = 60.0f;

// The region bot looks every this many frames.
constexpr std::int32_t kRegionPeriodFrames = 4;

// Weight of a cell of room against one blocked neighbour in the territory bot's endgame: room
// first, hugging the walls between equal rooms.
constexpr int kRoomWeight = 8;

struct BotState {
    PressRhythm rhythm;
    std::int32_t frame;     // unpaused frames since the match started
    std::int32_t lastCell;  // the territory bot's cell at its last decision
};

// Each player's bot state, and the map the region and territory bots read. Reset by
// resetYardsticks when a duel seats its drivers; written by the bots' command sources.
struct Yardsticks {
    BotState bots[2];
    ArenaGrid grid;
    RoomScratch scratch;
};
Yardsticks yardsticks;

constexpr BotState kFreshBot = {kFreshRhythm, 0, -1};

bool openCell(int cell) {
    return cell >= 0 && yardsticks.grid.blocked[cell] == 0;
}

int blockedNeighbours(int cell) {
    int count = 0;
    for (Direction d = 0; d < 4; ++d) count += openCell(cellBeside(cell, d)) ? 0 : 1;
    return count;
}

float roadAhead(int player, Direction direction) {
    return freeDistance(player, headX(player), headZ(player), direction);
}

// The three moves in the order ties go: straight on first.
struct Moves {
    Direction direction[3];
};

Moves movesOf(int player) {
    const Direction d = gameState.players[player].direction;
    return {{d, turnedDirection(d, true), turnedDirection(d, false)}};
}

// The press that takes the move `index` of movesOf (1 left, 2 right); none for straight on.
PlayerCommand take(BotState& bot, int index) {
    if (index == 0) return {};
    return rhythmPress(bot.rhythm, index == 1);
}

}  // namespace

PlayerCommand wallBotCommand(int player) {
    BotState& bot = yardsticks.bots[player];
    if (gameState.paused || !rhythmAllows(bot.rhythm)) return {};
    const Direction d = gameState.players[player].direction;
    if (roadAhead(player, d) >= kWallBotTurnDistance) return {};
    const bool left =
        roadAhead(player, turnedDirection(d, true)) >= roadAhead(player, turnedDirection(d, false));
    return rhythmPress(bot.rhythm, left);
}

PlayerCommand regionBotCommand(int player) {
    BotState& bot = yardsticks.bots[player];
    if (gameState.paused) return {};
    const bool allowed = rhythmAllows(bot.rhythm);
    if (bot.frame++ % kRegionPeriodFrames != 0 || !allowed) return {};
    syncGrid(yardsticks.grid);
    const int cell = cellAt(headX(player), headZ(player));
    const Moves moves = movesOf(player);
    int best = 0, bestRoom = -1;
    for (int i = 0; i < 3; ++i) {
        const Direction d = moves.direction[i];
        const int next = cellBeside(cell, d);
        const float least = i == 0 ? kWallBotTurnDistance : kBotSideRoad;
        int room = 0;
        if (openCell(next) && roadAhead(player, d) >= least) {
            room = countRoom(yardsticks.grid, next, -1, yardsticks.scratch).own;
        }
        if (room > bestRoom) {
            best = i;
            bestRoom = room;
        }
    }
    return take(bot, best);
}

PlayerCommand territoryBotCommand(int player) {
    BotState& bot = yardsticks.bots[player];
    if (gameState.paused || !rhythmAllows(bot.rhythm)) return {};
    syncGrid(yardsticks.grid);
    const int cell = cellAt(headX(player), headZ(player));
    const Moves moves = movesOf(player);
    const bool wallNear = roadAhead(player, moves.direction[0]) < kWallBotTurnDistance;
    if (cell == bot.lastCell && !wallNear) return {};
    bot.lastCell = cell;
    const int rival = 1 - player;
    const int rivalCell = cellAt(headX(rival), headZ(rival));
    const RoomCount alone = countRoom(yardsticks.grid, cell, -1, yardsticks.scratch);
    const bool apart =
        countRoom(yardsticks.grid, cell, rivalCell, yardsticks.scratch).own == alone.own;
    int best = 0, bestScore = -1;
    for (int i = 0; i < 3; ++i) {
        const Direction d = moves.direction[i];
        const int next = cellBeside(cell, d);
        if (!openCell(next) || roadAhead(player, d) < kBotSideRoad) continue;
        int score = 0;
        if (apart) {
            score = kRoomWeight * countRoom(yardsticks.grid, next, -1, yardsticks.scratch).own +
                    blockedNeighbours(next);
        } else {
            score = countRoom(yardsticks.grid, next, rivalCell, yardsticks.scratch).own;
        }
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return take(bot, best);
}

void resetYardsticks() {
    yardsticks.bots[0] = kFreshBot;
    yardsticks.bots[1] = kFreshBot;
}
