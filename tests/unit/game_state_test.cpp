// The game record's start values and the reset of a round.
#include "logic_fixture.h"

// Looks at a freshly made record rather than the shared gameState, so it needs no fixture and no
// other test can affect it.
TEST(GameStateStart, OptionsAndFlagsHoldTheirStartValues) {
    const GameState s = initialGameState();
    EXPECT_EQ(s.pointsToWin, 5);
    EXPECT_FALSE(s.darkness);
    EXPECT_TRUE(s.paused);
    EXPECT_TRUE(s.newRoundRequested);
    EXPECT_TRUE(s.roundOpen && s.winnerVisible && s.jinglePending && s.secondCycleStepPending);
    EXPECT_EQ(s.farPlane, 100000u);
    EXPECT_EQ(s.players[0].cameraDistance, -100.0f);
    EXPECT_EQ(s.players[1].cameraDistance, 100.0f);
    // Directions are quarter turns: 0 rides toward -z and 2 toward +z, so the two players start
    // out facing opposite ways.
    EXPECT_EQ(s.players[0].direction, 0);
    EXPECT_EQ(s.players[1].direction, 2);
    for (const PlayerState& p : s.players) {
        EXPECT_EQ(p.cycle.z, 0.0f);  // at the origin until the first frame resets the round
        EXPECT_EQ(p.trail.headIndex, 0);
        EXPECT_EQ(p.fieldOfView, 50.0f);
        // Top and bottom are equal, so the explosion starts with no height.
        EXPECT_EQ(p.explosionTop, kExplosionBottom);
        EXPECT_EQ(p.explosionHalfWidth, 4.0f);
        EXPECT_EQ(p.wallHeight, 0.0f);
        EXPECT_TRUE(p.snapCamera && p.turnLatchLeft && p.turnLatchRight);
    }
}

// Every value is first moved away from its start, so that one put back and one kept can be told
// apart afterwards.
TEST_F(LogicTest, ResetRoundRestoresRoundValuesAndKeepsMatchValues) {
    PlayerState& p1 = one();
    PlayerState& p2 = two();
    p1.cycle = {5, 6, 7, 0, 450, 0};
    p1.trail.headIndex = 12;
    p1.crashed = p2.crashed = true;
    p1.score = 3;
    p1.hasWon = true;
    p1.fieldOfView = 20;
    p1.turnLatchLeft = false;
    p2.wallHeight = kFloorHeight;
    p2.explosionHalfWidth = 160;
    p2.camera.x = 99;
    gameState.winnerBlinkTimer = 7;
    gameState.frameDelta = 0.25f;
    sim::advanceCounter(123456);

    resetRound();

    // The reset takes the current counter as the last frame's, so the time before it is not
    // counted into the new round.
    EXPECT_EQ(gameState.lastFrameCounter, 123456);
    EXPECT_EQ(p1.cycle.x, -20.0f);
    EXPECT_EQ(p1.cycle.z, 1000.0f);
    EXPECT_EQ(p1.cycle.heading, 0.0f);
    EXPECT_EQ(p2.cycle.x, 20.0f);
    EXPECT_EQ(p2.cycle.z, -1000.0f);
    // The heading follows the direction at 90 degrees a step: 2 gives 180.
    EXPECT_EQ(p2.cycle.heading, 180.0f);
    EXPECT_EQ(p1.trail.headIndex, 0);
    // The first segment begins where the cycle now stands, not where the old trail was.
    EXPECT_EQ(p1.trail.startX[0], -20.0f);
    EXPECT_EQ(p2.trail.startZ[0], -1000.0f);
    EXPECT_FALSE(p1.crashed || p2.crashed || p1.hasWon);
    EXPECT_EQ(p1.camera.yaw, kRoundStartYaw);
    // Ten degrees in radians, with opposite signs for the two players.
    EXPECT_EQ(p1.camera.pitch, -0.17453292f);
    EXPECT_EQ(p2.camera.pitch, 0.17453292f);
    EXPECT_EQ(p2.camera.x, 99.0f);  // the camera point is kept
    EXPECT_EQ(p2.wallHeight, 13.0f);
    EXPECT_EQ(p2.explosionHalfWidth, 4.0f);
    EXPECT_EQ(gameState.winnerBlinkTimer, 0.0f);
    // Kept across rounds: scores, zoom, latches, the last frame time.
    EXPECT_EQ(p1.score, 3);
    // A full restart would give 50 here and set the latch below to true.
    EXPECT_EQ(p1.fieldOfView, 20.0f);
    EXPECT_FALSE(p1.turnLatchLeft);
    EXPECT_EQ(gameState.frameDelta, 0.25f);
}
