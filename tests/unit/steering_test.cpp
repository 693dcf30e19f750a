// Turn controls, frame timing, movement and trail recording of both players.
#include <cmath>
#include <vector>

#include "app/seats.h"
#include "cycles/steering.h"
#include "logic_fixture.h"

namespace {

class SteeringTest : public LogicTest {
   protected:
    // One frame of both updates, the counter having moved by `ticks`, the commands read from
    // the snapshots as the frame reads them.
    void frame(std::int64_t ticks = kTicksPerFrame) {
        sim::advanceCounter(ticks);
        readSeats();
        updatePlayerOne(one().camera, one().cycle);
        updatePlayerTwo(two().camera, two().cycle);
    }
    void holdMouse(int button, bool down) { mouseState.buttons[button] = down ? 0x80 : 0; }

    std::vector<std::int32_t> turnSoundsPlayed() {
        std::vector<std::int32_t> slots;
        for (const auto& [slot, flags] : played) slots.push_back(slot);
        return slots;
    }
    static inline std::vector<std::pair<std::int32_t, std::uint32_t>> played;
    void SetUp() override {
        LogicTest::SetUp();
        played.clear();
        static const SoundCallObserver kRecorder = {
            [](std::int32_t slot, std::uint32_t flags) {
                played.push_back({slot, flags});
            },
            [](std::int32_t) {},
            [](std::int32_t, std::int32_t) {},
        };
        observeSoundCalls(&kRecorder);
    }
};

TEST_F(SteeringTest, CyclesCoverThreeHundredUnitsPerSecondTowardTheirDirections) {
    frame();  // first frame after the reset: measures 10 ms
    EXPECT_FLOAT_EQ(gameState.frameDelta, 0.01f);
    EXPECT_FLOAT_EQ(one().cycle.z, 1000.0f - 3.0f);
    EXPECT_FLOAT_EQ(two().cycle.z, -1000.0f + 3.0f);
    EXPECT_EQ(one().cycle.y, 10.0f);
    EXPECT_EQ(one().trail.endZ[0], one().cycle.z);
    EXPECT_EQ(two().trail.endX[0], two().cycle.x);
}

TEST_F(SteeringTest, AHeldTurnControlGivesOneTurnAndAFreshPressTheNext) {
    holdMouse(0, true);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(one().trail.headIndex, 1);
    EXPECT_EQ(one().direction, 3);
    EXPECT_EQ(one().cycle.heading, -90.0f);
    holdMouse(0, false);
    frame();
    holdMouse(0, true);
    frame();
    EXPECT_EQ(one().trail.headIndex, 2);
    EXPECT_EQ(one().direction, 2);
    EXPECT_EQ(turnSoundsPlayed(), (std::vector<std::int32_t>{kTurnPlayerOne, kTurnPlayerOne}));
}

TEST_F(SteeringTest, BothControlsInOneFrameLayTwoCornersAtOnePointAndPlayTwoSounds) {
    frame();
    keyboardState[kKeyComma] = 0x80;
    keyboardState[kKeyPeriod] = 0x80;
    const float x = two().cycle.x, z = two().cycle.z;
    frame();
    const Trail& t = two().trail;
    ASSERT_EQ(t.headIndex, 2);
    EXPECT_EQ(t.endX[0], x);
    EXPECT_EQ(t.endZ[0], z);
    EXPECT_EQ(t.startX[1], x);
    EXPECT_EQ(t.endZ[1], z);  // a segment of length 0 between the two corners
    EXPECT_EQ(t.startZ[2], z);
    EXPECT_EQ(two().direction, 2);
    EXPECT_EQ(two().cycle.heading, 180.0f);
    EXPECT_EQ(turnSoundsPlayed(), (std::vector<std::int32_t>{kTurnPlayerTwo, kTurnPlayerTwo}));
}

TEST_F(SteeringTest, PlayerTwoTurnsWithJoystickButtonsOrCommaAndPeriod) {
    joystickState.buttons[1] = 0x80;  // right
    frame();
    EXPECT_EQ(two().direction, 3);
    joystickState.buttons[1] = 0;
    frame();
    keyboardState[kKeyPeriod] = 0x80;
    frame();
    EXPECT_EQ(two().direction, 0);
    keyboardState[kKeyPeriod] = 0;
    frame();
    keyboardState[kKeyComma] = 0x80;
    frame();
    EXPECT_EQ(two().direction, 3);
}

TEST_F(SteeringTest, SnapCameraSetsTheYawOfTheNewDirection) {
    holdMouse(1, true);               // player 1 right: direction 1
    joystickState.buttons[1] = 0x80;  // player 2 right: from 2 to 3
    frame();
    EXPECT_FLOAT_EQ(one().camera.yaw, 4.72984219f);
    EXPECT_FLOAT_EQ(two().camera.yaw, 4.72984219f);
    two().snapCamera = false;
    joystickState.buttons[1] = 0;
    frame();
    joystickState.buttons[1] = 0x80;
    frame();
    EXPECT_FLOAT_EQ(two().camera.yaw, 4.72984219f);  // unchanged with snap off
}

// After any number of quarter turns either way, the cycle moves along its direction's axis.
TEST_F(SteeringTest, MovementFollowsTheDirectionAfterManyTurnsEitherWay) {
    for (int side = 0; side < 2; ++side) {
        SetUp();
        for (int turn = 1; turn <= 41; ++turn) {
            holdMouse(side, true);
            frame();
            holdMouse(side, false);
            const float x = one().cycle.x, z = one().cycle.z;
            frame();
            const float step = 300.0f * gameState.frameDelta;
            const float dx[4] = {0, step, 0, -step};
            const float dz[4] = {-step, 0, step, 0};
            const int d = one().direction;
            EXPECT_NEAR(one().cycle.x - x, dx[d], 1e-3f) << "turn " << turn;
            EXPECT_NEAR(one().cycle.z - z, dz[d], 1e-3f) << "turn " << turn;
            EXPECT_EQ(std::fmod(one().cycle.heading - 90.0f * d, 360.0f), 0.0f);
        }
        EXPECT_EQ(one().cycle.heading, side == 0 ? -41 * 90.0f : 41 * 90.0f);
    }
}

TEST_F(SteeringTest, APauseOfAnyLengthIsFollowedByAOneFrameDelta) {
    frame();
    gameState.paused = true;
    holdMouse(0, true);
    const float z = one().cycle.z;
    frame(kTicksPerSecond * 3600);
    frame(kTicksPerSecond * 7);
    EXPECT_EQ(one().cycle.z, z);                   // nothing moves while paused
    EXPECT_EQ(one().trail.headIndex, 0);           // and no control is read
    EXPECT_FLOAT_EQ(gameState.frameDelta, 0.01f);  // kept from the last unpaused frame
    gameState.paused = false;
    frame(kTicksPerSecond / 50);
    EXPECT_FLOAT_EQ(gameState.frameDelta, 0.02f);
    EXPECT_EQ(one().trail.headIndex, 1);  // the latch armed before the pause turns now
}

TEST_F(SteeringTest, PlayerTwoMovesInTheFrameOfPlayerOnesCrashThenBothStop) {
    frame();
    // Put player 1 just short of the boundary ahead (toward -z).
    one().cycle.z = -1959.0f;  // moves to -1962: within 40 of -2000
    const float twoBefore = two().cycle.z;
    frame();
    ASSERT_TRUE(one().crashed);
    EXPECT_FLOAT_EQ(two().cycle.z, twoBefore + 3.0f);
    EXPECT_FALSE(gameState.secondCycleStepPending);
    const float oneAt = one().cycle.z, twoAt = two().cycle.z;
    frame();
    EXPECT_EQ(one().cycle.z, oneAt);
    EXPECT_EQ(two().cycle.z, twoAt);
}

TEST_F(SteeringTest, WhenPlayerTwoCrashesPlayerOneHasAlreadyMovedAndBothStopAfter) {
    frame();
    two().cycle.z = 1959.0f;
    const float oneBefore = one().cycle.z;
    frame();
    ASSERT_TRUE(two().crashed);
    EXPECT_FALSE(one().crashed);
    EXPECT_FLOAT_EQ(one().cycle.z, oneBefore - 3.0f);
    const float oneAt = one().cycle.z;
    frame();
    EXPECT_EQ(one().cycle.z, oneAt);
}

TEST_F(SteeringTest, ATurnHeldThroughACrashIsReArmedAndTurnsInTheNextRound) {
    frame();
    one().crashed = true;
    holdMouse(0, true);
    frame();
    frame();
    EXPECT_EQ(one().trail.headIndex, 0);
    EXPECT_TRUE(one().turnLatchLeft);
    resetRound();
    frame();
    EXPECT_EQ(one().trail.headIndex, 1);
}

// A full trail refuses further turns: no corner, no change of heading or direction, no sound.
TEST_F(SteeringTest, ARoundOfNineHundredNinetyNineTurnsFillsTheTrailAndNoMore) {
    one().cycle.z = 0;  // room to wind back and forth in the middle of the arena
    one().trail.startZ[0] = 0;
    for (int turn = 0; turn < 1005; ++turn) {
        holdMouse(turn % 2, true);  // alternate left and right: a zigzag that never self-crosses
        frame(kTicksPerSecond / 1000);
        holdMouse(turn % 2, false);
        frame(kTicksPerSecond / 1000);
        ASSERT_FALSE(one().crashed) << "turn " << turn;
    }
    EXPECT_EQ(one().trail.headIndex, kTrailCapacity - 1);
    EXPECT_EQ(turnSoundsPlayed().size(), 999u);
    const Direction direction = one().direction;
    const float heading = one().cycle.heading;
    holdMouse(0, true);
    frame();
    EXPECT_EQ(one().trail.headIndex, 999);
    EXPECT_EQ(one().direction, direction);
    EXPECT_EQ(one().cycle.heading, heading);
    EXPECT_EQ(turnSoundsPlayed().size(), 999u);
    // The open segment still follows the cycle.
    EXPECT_EQ(one().trail.endX[999], one().cycle.x);
    EXPECT_EQ(one().trail.endZ[999], one().cycle.z);
}

}  // namespace
