// The computer players: what they see ahead, the room they count, and how they press: a turn is
// a press and a release, after a reaction, never faster than a person, all of it seeded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "app/seats.h"
#include "computer/arena_grid.h"
#include "computer/computer_seat.h"
#include "computer/ride_out.h"
#include "computer/sight.h"
#include "cycles/camera.h"
#include "cycles/steering.h"
#include "logic_fixture.h"

namespace {

struct Corner {
    float x, z;
};

// Lays `player`'s trail through `corners` (the last one is the head, on the open segment) and
// puts the cycle there riding `direction`.
void layTrail(int player, std::initializer_list<Corner> corners, Direction direction) {
    PlayerState& p = gameState.players[player];
    const std::vector<Corner> c(corners);
    p.trail.headIndex = static_cast<std::int32_t>(c.size()) - 2;
    for (std::size_t k = 0; k + 1 < c.size(); ++k) {
        p.trail.startX[k] = c[k].x;
        p.trail.startZ[k] = c[k].z;
        p.trail.endX[k] = c[k + 1].x;
        p.trail.endZ[k] = c[k + 1].z;
    }
    p.cycle.x = c.back().x;
    p.cycle.z = c.back().z;
    p.direction = direction;
    p.cycle.heading = 90.0f * static_cast<float>(direction);
}

class SightTest : public LogicTest {
   protected:
    void SetUp() override {
        LogicTest::SetUp();
        // Player 1: down from its start, then east along z = 0, then north (its open segment).
        layTrail(0, {{-20, 1000}, {-20, 0}, {500, 0}, {500, -100}}, 0);
        // Player 2: its first open segment, riding toward +z.
        layTrail(1, {{20, -1000}, {20, -900}}, 2);
    }
};

struct RayCase {
    const char* what;
    int viewer;
    float x, z;
    Direction direction;
    float expected;
};

TEST_F(SightTest, TheFreeRoadEndsAtTheNearestWallAcrossIt) {
    const RayCase cases[] = {
        {"the boundary when nothing is in the way", 1, 1000, 1000, 1, 1000},
        {"a closed segment across the way", 0, 100, 500, 0, 500},
        {"a wall's end point is not in the way (strict span)", 0, 500, 500, 0, 2500},
        {"a wall behind is no wall", 0, 100, -500, 0, 1500},
        {"parallel walls are never in the way", 0, -500, 0, 1, 2500},
        // Player 2's head is at z = -900: by the time player 1 rides the 520 units to x = 20,
        // player 2 has ridden on as far, and 40 more is its look-ahead.
        {"the opponent's open segment as far as it will have come", 0, -500, -700, 1, 520},
        {"but not beyond that", 0, -500, -300, 1, 2500},
        {"the own open segment counts as it stands", 1, 1000, -50, 3, 500},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(freeDistance(c.viewer, c.x, c.z, c.direction), c.expected);
    }
}

TEST_F(SightTest, ACrashedOpponentRidesNoFurther) {
    gameState.players[1].crashed = true;
    EXPECT_FLOAT_EQ(freeDistance(0, -500, -700, 1), 2500);
}

TEST_F(SightTest, TheMapBlocksTheTrailsAndCountsTheRoomOnEitherSide) {
    // Player 1 walls the arena off along z = 0 from boundary to boundary.
    layTrail(0, {{-1990, 0}, {1990, 0}}, 1);
    layTrail(1, {{20, -1000}, {20, -900}}, 2);
    static ArenaGrid grid;
    static RoomScratch scratch;
    syncGrid(grid);
    const int north = cellAt(0, -1000), south = cellAt(0, 1000);
    const RoomCount alone = countRoom(grid, north, -1, scratch);
    const RoomCount apart = countRoom(grid, north, south, scratch);
    const RoomCount together = countRoom(grid, cellAt(1800, -1800), north, scratch);
    EXPECT_GT(alone.own, kGridCells / 3);
    EXPECT_LT(alone.own, kGridCells / 2);
    EXPECT_EQ(apart.own, alone.own);
    EXPECT_GT(apart.rival, kGridCells / 3);
    // In one room the rival in the middle of it takes the larger share; the corner the less.
    EXPECT_EQ(together.own + together.rival <= alone.own, true);
    EXPECT_GT(together.rival, together.own);

    // A new round starts the trails again: the wall is gone from the map.
    resetRound();
    syncGrid(grid);
    EXPECT_GT(countRoom(grid, north, -1, scratch).own, kGridCells / 2);
}

// A pocket of player 2's own walls, 127 units wide and 1200 deep, its mouth at z = -200, and
// player 2's lane up to it at x = 60; player 1 far off.
void layPocket() {
    layTrail(1,
             {{126, -200},
              {126, -1400},
              {-1, -1400},
              {-1, -200},
              {-1500, -200},
              {-1500, 600},
              {60, 600},
              {60, 500}},
             0);
    layTrail(0, {{1800, 1950}, {1800, 1900}}, 0);
}

struct RideOutCase {
    const char* what;
    float startZ;  // on the lane at x = 60, riding north into the pocket
    int firstTurnCells;
    bool reachesTheArena;
};

TEST_F(SightTest, ARideCountsOnlyTheRoomItsTurnsCanEnter) {
    layPocket();
    static ArenaGrid grid;
    static RoomScratch scratch;
    syncGrid(grid);
    // Easy's press needs about 180 units of road beside the ride to turn into.
    constexpr int kTurnRoad = 5;
    const RideOutCase cases[] = {
        {"a turn before the mouth leads out", 500, 4, true},
        {"the first turn just short of the mouth", -100, 1, true},
        {"the first turn past the mouth", -100, 4, false},
        {"inside the pocket nothing is wide enough to turn into", -300, 1, false},
    };
    for (const RideOutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int start = cellAt(60, c.startZ);
        const int room = rideOutRoom(grid, start, 0, {c.firstTurnCells, kTurnRoad}, scratch);
        if (c.reachesTheArena) {
            EXPECT_GT(room, kGridCells / 2);
        } else {
            // The ride to the pocket's far end, no more.
            EXPECT_LE(room, static_cast<int>((c.startZ + 1400) / kCellSize) + 1);
            EXPECT_GT(room, 0);
        }
    }
    // The plain count from inside still finds the arena through the free cells beside the lane:
    // the way out a cycle cannot take.
    EXPECT_GT(countRoom(grid, cellBeside(cellAt(60, -300), 0), -1, scratch).own, kGridCells / 2);
    // The count leaves the map as it found it.
    static ArenaGrid again = {};
    syncGrid(again);
    EXPECT_EQ(std::memcmp(again.blocked, grid.blocked, sizeof grid.blocked), 0);
}

// Both seats computer; every frame's commands kept, with the game time they were made at.
class ComputerSeatTest : public LogicTest {
   protected:
    static constexpr double kFrameSeconds =
        static_cast<double>(kTicksPerFrame) / static_cast<double>(kTicksPerSecond);

    void TearDown() override {
        setSeatSource(0, nullptr);
        setSeatSource(1, nullptr);
        LogicTest::TearDown();
    }

    void seat(Skill one, Skill two, std::uint64_t seed) {
        seedComputerPlayers(seed);
        setComputerSkill(0, one);
        setComputerSkill(1, two);
        setSeatSource(0, computerCommand);
        setSeatSource(1, computerCommand);
    }

    // Runs frames until a crash or `seconds` of game time; the commands of each frame.
    std::vector<PlayerCommand> ride(int player, double seconds) {
        std::vector<PlayerCommand> commands;
        for (double t = 0; t < seconds && !one().crashed && !two().crashed; t += kFrameSeconds) {
            sim::advanceCounter(kTicksPerFrame);
            readSeats();
            commands.push_back(playerCommands[player]);
            updatePlayerOne(one().camera, one().cycle);
            updatePlayerTwo(two().camera, two().cycle);
        }
        return commands;
    }
};

TEST_F(ComputerSeatTest, EachTurnIsOnePressHeldAndReleasedNoFasterThanAPerson) {
    for (Skill skill : {Skill::Easy, Skill::Normal, Skill::Hard}) {
        SCOPED_TRACE(kSkillRules[static_cast<int>(skill)].name);
        SetUp();
        seat(skill, skill, 5);
        const std::vector<PlayerCommand> commands = ride(1, 120.0);
        const SkillRules& rules = kSkillRules[static_cast<int>(skill)];
        int presses = 0;
        double lastPress = -1e9, pressStart = 0;
        bool held = false;
        for (std::size_t f = 0; f < commands.size(); ++f) {
            const double t = static_cast<double>(f) * kFrameSeconds;
            const PlayerCommand& c = commands[f];
            ASSERT_FALSE(c.turnLeft && c.turnRight);
            EXPECT_FALSE(c.zoom);
            EXPECT_EQ(c.lookPitch, 0.0f);
            const bool down = c.turnLeft || c.turnRight;
            if (down && !held) {
                EXPECT_GE(t - lastPress, rules.pressIntervalSeconds - 1e-6) << "frame " << f;
                lastPress = pressStart = t;
                ++presses;
            }
            if (!down && held) {
                EXPECT_GE(t - pressStart, rules.holdSeconds - 1e-6);
            }
            held = down;
        }
        EXPECT_GE(presses, 3);
        EXPECT_EQ(two().trail.headIndex, presses);
    }
}

// Player 2 (Easy) riding at player 1's wall across its way, 200 units ahead.
class WallAheadTest : public ComputerSeatTest {
   protected:
    void SetUp() override {
        ComputerSeatTest::SetUp();
        seat(Skill::Easy, Skill::Easy, 9);
        setSeatSource(0, nullptr);
        layTrail(0, {{-1000, -1200}, {-1000, -800}, {1000, -800}, {1000, -790}}, 2);
        layTrail(1, {{20, -1000}, {20, -1000}}, 2);
    }
    static bool pressed(const PlayerCommand& c) { return c.turnLeft || c.turnRight; }
};

TEST_F(WallAheadTest, TheWallIsMissedAfterTheReactionNotBefore) {
    const std::vector<PlayerCommand> commands = ride(1, 3.0);
    std::size_t first = 0;
    while (first < commands.size() && !pressed(commands[first])) ++first;
    const SkillRules& easy = kSkillRules[static_cast<int>(Skill::Easy)];
    EXPECT_GE(static_cast<double>(first) * kFrameSeconds,
              easy.reactionSeconds * (1.0f - easy.reactionSpread) - kFrameSeconds);
    EXPECT_FALSE(two().crashed);
    EXPECT_EQ(two().trail.headIndex, 1);
}

TEST_F(WallAheadTest, APauseStopsTheReactionsClockAndNothingIsPressedMeanwhile) {
    ride(1, 0.1);
    gameState.paused = true;
    for (const PlayerCommand& c : ride(1, 2.0)) EXPECT_FALSE(pressed(c));
    gameState.paused = false;
    const std::vector<PlayerCommand> after = ride(1, 3.0);
    std::size_t first = 0;
    while (first < after.size() && !pressed(after[first])) ++first;
    const SkillRules& easy = kSkillRules[static_cast<int>(Skill::Easy)];
    const double unpaused = 0.1 + static_cast<double>(first) * kFrameSeconds;
    EXPECT_GE(unpaused, easy.reactionSeconds * (1.0f - easy.reactionSpread) - kFrameSeconds);
    EXPECT_LT(first, after.size());
    EXPECT_FALSE(two().crashed);
}

TEST_F(WallAheadTest, ANewGameCallsOffAPressStillToCome) {
    ride(1, 0.1);
    resetRound();  // as New Game does at the next frame
    gameState.paused = false;
    // The new round's road is free for 3000 units: the old round's press must not land in it.
    for (const PlayerCommand& c : ride(1, 1.0)) EXPECT_FALSE(pressed(c));
    EXPECT_EQ(two().trail.headIndex, 0);
}

// Player 2 riding up its own lane toward the mouth of the pocket above. Its road ahead is long
// and free, but no seat can turn round inside: its press comes too late for a turn there to find
// room. Counted plainly, the free cells beside its lane lead back out of the pocket; Easy rode in
// on that count and crashed at the far end. Each skill must turn away before the mouth.
class OwnPocketTest : public ComputerSeatTest {
   protected:
    static constexpr float kMouthZ = -200.0f, kWestX = -1.0f, kEastX = 126.0f;

    bool inPocket() {
        return two().cycle.z < kMouthZ && kWestX < two().cycle.x && two().cycle.x < kEastX;
    }
};

TEST_F(OwnPocketTest, EverySkillTurnsAwayFromThePocketAndRidesOn) {
    for (Skill skill : {Skill::Easy, Skill::Normal, Skill::Hard}) {
        SCOPED_TRACE(kSkillRules[static_cast<int>(skill)].name);
        SetUp();
        seat(skill, skill, 4);
        setSeatSource(0, nullptr);
        layPocket();
        bool entered = false;
        // Long enough to have ridden to the pocket's far end and crashed there.
        for (int second = 0; second < 8 && !two().crashed; ++second) {
            ride(1, 1.0);
            entered = entered || inPocket();
        }
        EXPECT_FALSE(entered);
        EXPECT_FALSE(two().crashed);
        EXPECT_FALSE(one().crashed);
    }
}

TEST_F(ComputerSeatTest, TheSameSeedPlaysTheSameRound) {
    const auto play = [this](std::uint64_t seed) {
        SetUp();
        seat(Skill::Hard, Skill::Normal, seed);
        ride(0, 90.0);
        std::vector<float> corners;
        for (const PlayerState& p : gameState.players) {
            for (std::int32_t k = 0; k <= p.trail.headIndex; ++k) {
                corners.push_back(p.trail.startX[k]);
                corners.push_back(p.trail.startZ[k]);
            }
        }
        return corners;
    };
    const std::vector<float> first = play(3);
    EXPECT_EQ(play(3), first);
    EXPECT_NE(play(4), first);
}

TEST_F(ComputerSeatTest, WithoutSnapCameraTheViewSwingsBackBehindTheCycle) {
    seat(Skill::Easy, Skill::Easy, 2);
    for (int player = 0; player < 2; ++player) {
        PlayerState& p = gameState.players[player];
        p.snapCamera = false;
        p.camera.yaw = snapYaw(player, p.direction) + 1.5f;
    }
    ride(0, 1.0);
    for (int player = 0; player < 2; ++player) {
        const PlayerState& p = gameState.players[player];
        EXPECT_EQ(p.trail.headIndex, 0);
        EXPECT_NEAR(std::remainder(p.camera.yaw - snapYaw(player, p.direction), 6.2831853), 0.0,
                    0.01);
    }
}

}  // namespace
