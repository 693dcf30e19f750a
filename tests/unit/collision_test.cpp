// The crash tests: walls across the open segment, the crossing of the open segments, the
// boundary.
#include "cycles/collision.h"
#include "logic_fixture.h"

namespace {

// Lays a trail of corner points: segment i runs from corner i to corner i+1; the last segment
// is the open one.
void layTrail(Trail& trail, std::initializer_list<std::pair<float, float>> corners) {
    int i = 0;
    const std::pair<float, float>* previous = nullptr;
    for (const auto& corner : corners) {
        if (previous) {
            trail.startX[i] = previous->first;
            trail.startZ[i] = previous->second;
            trail.endX[i] = corner.first;
            trail.endZ[i] = corner.second;
            ++i;
        }
        previous = &corner;
    }
    trail.headIndex = i - 1;
}

struct WallCase {
    const char* name;
    float headZ;  // player 2's head, driving toward -z along x = 0 from z = 500
    bool crashes;
};

class WallAheadTest : public LogicTest, public ::testing::WithParamInterface<WallCase> {};

// Player 1's closed segment 1 runs along x at z = 0 from x = -100 to 100 (laid toward +x).
TEST_P(WallAheadTest, WallIsHitOnlyWhenStrictlyWithinFortyUnitsAhead) {
    layTrail(one().trail, {{-100, 300}, {-100, 0}, {100, 0}, {100, 300}});
    one().direction = 2;
    two().direction = 0;
    layTrail(two().trail, {{0, 500}, {0, GetParam().headZ}});
    runCollisionTests(1);
    EXPECT_EQ(two().crashed, GetParam().crashes);
}

INSTANTIATE_TEST_SUITE_P(Reach, WallAheadTest,
                         ::testing::Values(WallCase{"exactly_40_ahead", 40.0f, false},
                                           WallCase{"39_9_ahead", 39.9f, true},
                                           WallCase{"just_passed_head_still_counts", -5.0f, true},
                                           WallCase{"far_ahead", 200.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogicTest, ALineThroughAWallsEndPointDoesNotHitIt) {
    layTrail(one().trail, {{-100, 300}, {-100, 0}, {100, 0}, {100, 300}});
    one().direction = 2;
    two().direction = 0;
    layTrail(two().trail, {{100, 500}, {100, 10}});  // x = 100 is the wall's end
    runCollisionTests(1);
    EXPECT_FALSE(two().crashed);
    layTrail(two().trail, {{99.9f, 500}, {99.9f, 10}});
    runCollisionTests(1);
    EXPECT_TRUE(two().crashed);
}

struct LookAheadCase {
    const char* name;
    float wallFromX, wallToX;  // player 1's own segment along x at z = 0
    float headZ;               // player 1 drives toward -z along x = 0
    bool crashes;
};

class PlayerOneLookAheadTest : public LogicTest,
                               public ::testing::WithParamInterface<LookAheadCase> {};

// Player 1's own segments laid toward -x are caught from 50 units; toward +x from 40.
TEST_P(PlayerOneLookAheadTest, OwnSegmentsLaidWestAreCaughtFromFiftyUnits) {
    const LookAheadCase& c = GetParam();
    // Segments: 0 along z, 1 the wall along x, 2 along z up, 3 along x to x = 0, 4 open down.
    layTrail(one().trail, {{c.wallFromX, -300},
                           {c.wallFromX, 0},
                           {c.wallToX, 0},
                           {c.wallToX, 600},
                           {0, 600},
                           {0, c.headZ}});
    one().direction = 0;
    runCollisionTests(0);
    EXPECT_EQ(one().crashed, c.crashes);
}

INSTANTIATE_TEST_SUITE_P(OwnTrail, PlayerOneLookAheadTest,
                         ::testing::Values(LookAheadCase{"west_45_ahead", 100, -100, 45, true},
                                           LookAheadCase{"west_50_ahead", 100, -100, 50, false},
                                           LookAheadCase{"east_45_ahead", -100, 100, 45, false},
                                           LookAheadCase{"east_39_ahead", -100, 100, 39, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogicTest, PlayerTwoUsesFortyForItsOwnWestSegments) {
    layTrail(two().trail, {{100, -300}, {100, 0}, {-100, 0}, {-100, 600}, {0, 600}, {0, 45}});
    two().direction = 0;
    runCollisionTests(1);
    EXPECT_FALSE(two().crashed);
}

TEST_F(LogicTest, AUTurnDoesNotCrashOnItsOwnTrail) {
    // Up along z, a short step along x, back down along z right beside the first segment.
    layTrail(one().trail, {{0, 0}, {0, -500}, {10, -500}, {10, -300}});
    one().direction = 2;
    runCollisionTests(0);
    EXPECT_FALSE(one().crashed);
}

TEST_F(LogicTest, CyclesPassingOnParallelLinesAtRoundStartDoNotCrash) {
    layTrail(one().trail, {{-20, 1000}, {-20, -500}});
    layTrail(two().trail, {{20, -1000}, {20, 500}});
    one().direction = 0;
    two().direction = 2;
    runCollisionTests(0);
    runCollisionTests(1);
    EXPECT_FALSE(one().crashed || two().crashed);
}

struct BoundaryCase {
    Direction direction;
    float headX, headZ;
    bool crashes;
};

class BoundaryTest : public LogicTest, public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(BoundaryTest, CrashesOnceWithinFortyOfTheWallAhead) {
    const BoundaryCase& c = GetParam();
    layTrail(one().trail, {{0, 0}, {c.headX, c.headZ}});
    one().direction = c.direction;
    checkBoundary(0);
    EXPECT_EQ(one().crashed, c.crashes);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BoundaryTest,
    ::testing::Values(BoundaryCase{1, 1960.0f, 0, false}, BoundaryCase{1, 1960.01f, 0, true},
                      BoundaryCase{3, -1960.0f, 0, false}, BoundaryCase{3, -1960.01f, 0, true},
                      BoundaryCase{2, 0, 1960.0f, false}, BoundaryCase{2, 0, 1960.01f, true},
                      BoundaryCase{0, 0, -1960.0f, false}, BoundaryCase{0, 0, -1960.01f, true},
                      BoundaryCase{1, -1990.0f, 0, false}));

// A travels toward +x and is 100 past B's line; B, toward -z, is 30 short of A's line, so
// dA = 140 and dB = 10: B is flagged. Mirrored with the players exchanged.
TEST_F(LogicTest, CrossingFlagsTheCycleThatCameWithinReachLater) {
    for (const bool playerOneIsA : {true, false}) {
        SetUp();
        PlayerState& a = playerOneIsA ? one() : two();
        PlayerState& b = playerOneIsA ? two() : one();
        layTrail(a.trail, {{-300, -500}, {-300, 0}, {100, 0}});  // open along x at z = 0
        a.direction = 1;
        layTrail(b.trail, {{0, 300}, {0, 30}});  // open along z at x = 0
        b.direction = 0;
        checkCrossing();
        EXPECT_FALSE(a.crashed) << playerOneIsA;
        EXPECT_TRUE(b.crashed) << playerOneIsA;
    }
}

TEST_F(LogicTest, CrossingWithEqualDepthsFlagsNeither) {
    layTrail(one().trail, {{-300, -500}, {-300, 0}, {-20, 0}});  // dA = -20 + 40 - 0 = 20
    one().direction = 1;
    layTrail(two().trail, {{0, -300}, {0, -20}});  // toward +z: dB = -20 + 40 = 20
    two().direction = 2;
    checkCrossing();
    EXPECT_FALSE(one().crashed || two().crashed);
    // One unit further for player 2 makes its depth larger: player 1 is flagged.
    two().trail.endZ[0] = -19;
    checkCrossing();
    EXPECT_TRUE(one().crashed);
    EXPECT_FALSE(two().crashed);
}

TEST_F(LogicTest, CyclesOnTheSameAxisAreNeverCrossed) {
    layTrail(one().trail, {{0, 300}, {0, 5}});
    layTrail(two().trail, {{0, -300}, {0, -5}});  // head-on along x = 0
    one().direction = 0;
    two().direction = 2;
    checkCrossing();
    EXPECT_FALSE(one().crashed || two().crashed);
}

}  // namespace
