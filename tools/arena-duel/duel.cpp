// A duel: the seats given to the two drivers, New Game, frames until a match is won; the matches
// shared among worker processes.
#include "duel.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "app/drivers.h"
#include "app/main_loop.h"
#include "app/menu.h"
#include "app/run_snapshot.h"
#include "app/seats.h"
#include "app/shell_state.h"
#include "app/startup.h"
#include "baseline_seat.h"
#include "computer/arena_grid.h"
#include "computer/computer_seat.h"
#include "computer/sight.h"
#include "computer/skills.h"
#include "duel_workers.h"
#include "game/game_state.h"
#include "platform/messages.h"
#include "platform/sim/sim_platform.h"
#include "yardstick_seats.h"

namespace {

// The scripted counter: microsecond ticks.
constexpr std::int64_t kTicksPerSecond = 1000000;

// Frame lengths of a busy real machine, in ticks.
constexpr std::int64_t kShortestFrame = 10000;
constexpr std::int64_t kLongestFrame = 25000;

// A match not won in this much game time counts as a draw, so every duel ends.
constexpr double kLongestMatchSeconds = 4.0 * 3600.0;

// The client size of the game's window as it opens.
constexpr std::int32_t kClientWidth = 640;
constexpr std::int32_t kClientHeight = 460;

// Told apart from the computers' seed in the frames' generator's seed.
constexpr std::uint64_t kFrameStream = 0x6672616d6573;  // "frames"
constexpr std::uint64_t kComputerStream = 0x636f6d70;   // "comp"

// The drivers that are no computer skill, in DuelDriver's order from Baseline, with their
// command sources.
struct Yardstick {
    const char* name;
    CommandSource source;
};
constexpr Yardstick kYardsticks[] = {
    {"baseline", baselineCommand},
    {"wall", wallBotCommand},
    {"region", regionBotCommand},
    {"territory", territoryBotCommand},
};
constexpr int kFirstYardstick = static_cast<int>(DuelDriver::Baseline);

void seat(int player, DuelDriver driver) {
    const int index = static_cast<int>(driver);
    if (index < kFirstYardstick) {
        Driver computer = Driver::Human;
        driverNamed(duelDriverName(driver), computer);
        chooseDriver(player, computer);
        return;
    }
    chooseDriver(player, Driver::Human);
    setSeatSource(player, kYardsticks[index - kFirstYardstick].source);
}

// The program as startDuelGame left it, put back before every match: a match then plays the same
// whichever worker has it and whatever that worker played before (the clocks, the seats' minds
// and the shell would carry over otherwise). Set by startDuelGame.
RunSnapshot freshGame;

// The map a duel reads a crash on; written only by noteCrash.
struct CrashMap {
    ArenaGrid grid;
    RoomScratch scratch;
};
CrashMap crashMap;

// The room, cells of the map, player `player` could still reach from beside its head.
int crashRoom(int player) {
    const int cell = cellAt(headX(player), headZ(player));
    int room = 0;
    for (Direction d = 0; d < 4; ++d) {
        const int beside = cellBeside(cell, d);
        if (beside < 0 || crashMap.grid.blocked[beside] != 0) continue;
        room = std::max(room, countRoom(crashMap.grid, beside, -1, crashMap.scratch).own);
    }
    return room;
}

// Notes a round that player `firstPlayer` lost by crashing alone, and whether it crashed with
// more room left than its opponent: a self-trap, not a cut-off.
void noteCrash(int firstPlayer, DuelResult& result) {
    const bool first = gameState.players[firstPlayer].crashed;
    const bool other = gameState.players[1 - firstPlayer].crashed;
    if (!first || other) return;
    syncGrid(crashMap.grid);
    ++result.roundsLost;
    if (crashRoom(firstPlayer) > crashRoom(1 - firstPlayer)) ++result.selfTraps;
}

// One pass of the main loop after a frame of `ticks`.
void pass(std::int64_t ticks) {
    sim::advanceCounter(ticks);
    sim::advanceSounds(ticks);
    mainLoopPass();
}

// Plays one match from New Game on, `firstPlayer` the first driver's player; the index of the
// player who won it, or -1 for a draw.
int playMatch(std::mt19937_64& frames, int firstPlayer, DuelResult& result) {
    std::uniform_int_distribution<std::int64_t> frameLength(kShortestFrame, kLongestFrame);
    platform::postMessage({platform::MessageKind::Command, kCommandNewGame, 0, 0});
    double& gameSeconds = result.gameSeconds;
    double seconds = 0.0;
    bool crashed = false;
    while (seconds < kLongestMatchSeconds) {
        const std::int64_t ticks = frameLength(frames);
        pass(ticks);
        seconds += static_cast<double>(ticks) / kTicksPerSecond;
        const bool crashNow = gameState.players[0].crashed || gameState.players[1].crashed;
        if (crashNow && !crashed) noteCrash(firstPlayer, result);
        crashed = crashNow;
        const bool one = gameState.players[0].hasWon, two = gameState.players[1].hasWon;
        if (one || two) {
            gameSeconds += seconds;
            return one && two ? -1 : (one ? 0 : 1);
        }
    }
    gameSeconds += seconds;
    return -1;
}

// Plays match `match` of a duel and adds it to `result`.
void playNumbered(DuelDriver first, DuelDriver second, int match, std::uint64_t seed,
                  DuelResult& result) {
    // The frames and the computers draw from generators of their own, so a change in how often
    // one draws leaves the other's sequence as it was; each is seeded apart, or the two would run
    // the same sequence.
    restoreRunSnapshot(freshGame);
    const auto number = static_cast<std::uint64_t>(match);
    std::seed_seq frameSeed = {seed, number, kFrameStream};
    std::mt19937_64 frames(frameSeed);
    std::seed_seq computerSeed = {seed, number, kComputerStream};
    std::mt19937_64 computerSeeds(computerSeed);
    seedComputerPlayers(computerSeeds());
    const int firstPlayer = match % 2;
    resetYardsticks();
    seat(firstPlayer, first);
    seat(1 - firstPlayer, second);
    const int winner = playMatch(frames, firstPlayer, result);
    if (winner < 0) {
        ++result.draws;
    } else if (winner == firstPlayer) {
        ++result.wins;
    } else {
        ++result.losses;
    }
}

}  // namespace

DuelResult playShare(DuelDriver first, DuelDriver second, int matches, std::uint64_t seed,
                     int worker, int jobs) {
    DuelResult result = {0, 0, 0, 0.0, 0, 0};
    for (int match = worker; match < matches; match += jobs) {
        playNumbered(first, second, match, seed, result);
    }
    return result;
}

bool duelDriverNamed(const char* name, DuelDriver& driver) {
    Skill skill = Skill::Normal;
    if (skillNamed(name, skill)) {
        driver = static_cast<DuelDriver>(skill);
        return true;
    }
    for (int i = 0; i < static_cast<int>(std::size(kYardsticks)); ++i) {
        if (std::strcmp(name, kYardsticks[i].name) == 0) {
            driver = static_cast<DuelDriver>(kFirstYardstick + i);
            return true;
        }
    }
    return false;
}

const char* duelDriverName(DuelDriver driver) {
    const int index = static_cast<int>(driver);
    if (index >= kFirstYardstick) return kYardsticks[index - kFirstYardstick].name;
    return kSkillRules[index].name;
}

bool startDuelGame() {
    sim::setRenderMode(false);
    sim::resetPlatform(kTicksPerSecond, kClientWidth, kClientHeight);
    shellState.drawing = false;
    if (!startUp()) return false;
    platform::postMessage({platform::MessageKind::KeyDown, platform::kKeyEscape, 0, 0});
    pass(kShortestFrame);
    freshGame = saveRunSnapshot();
    return !gameState.paused;
}

void stopDuelGame() {
    shutDown();
}

DuelResult playDuel(DuelDriver first, DuelDriver second, int matches, std::uint64_t seed,
                    int jobs) {
    jobs = std::clamp(jobs, 1, kMostDuelJobs);
    if (jobs == 1) return playShare(first, second, matches, seed, 0, 1);
    return playInWorkers(first, second, matches, seed, jobs);
}
