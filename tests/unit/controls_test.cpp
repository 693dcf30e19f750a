// Both players' controls read into their commands, and the seats that choose where each
// player's command comes from.
#include <limits>

#include "app/seats.h"
#include "cycles/steering.h"
#include "devices/controls.h"
#include "logic_fixture.h"

namespace {

constexpr std::uint8_t kDown = 0x80;

// One control held (or an axis moved) on idle devices, and the command it must give.
struct ControlCase {
    const char* what;
    void (*hold)();
    int player;
    PlayerCommand expected;
};

const ControlCase kControlCases[] = {
    {"nothing held", [] {}, 0, {}},
    {"nothing held", [] {}, 1, {}},
    {"left mouse button", [] { mouseState.buttons[0] = kDown; }, 0, {true, false, 0, 0, false}},
    {"right mouse button", [] { mouseState.buttons[1] = kDown; }, 0, {false, true, 0, 0, false}},
    {"mouse motion",
     [] { mouseState.dx = 7, mouseState.dy = -3; },
     0,
     {false, false, -7, 3, false}},
    {"keypad +", [] { keyboardState[kKeyPadPlus] = kDown; }, 0, {false, false, 0, 0, true}},
    {"joystick button 1", [] { joystickState.buttons[0] = kDown; }, 1, {true, false, 0, 0, false}},
    {"comma", [] { keyboardState[kKeyComma] = kDown; }, 1, {true, false, 0, 0, false}},
    {"joystick button 2", [] { joystickState.buttons[1] = kDown; }, 1, {false, true, 0, 0, false}},
    {"period", [] { keyboardState[kKeyPeriod] = kDown; }, 1, {false, true, 0, 0, false}},
    {"stick",
     [] { joystickState.x = 100, joystickState.y = -50; },
     1,
     {false, false, -100, -50, false}},
    {"A", [] { keyboardState[kKeyA] = kDown; }, 1, {false, false, 200, 0, false}},
    {"D", [] { keyboardState[kKeyD] = kDown; }, 1, {false, false, -200, 0, false}},
    {"W", [] { keyboardState[kKeyW] = kDown; }, 1, {false, false, 0, -200, false}},
    {"S", [] { keyboardState[kKeyS] = kDown; }, 1, {false, false, 0, 200, false}},
    {"space bar", [] { keyboardState[kKeySpace] = kDown; }, 1, {false, false, 0, 0, true}},
    {"joystick button 4", [] { joystickState.buttons[3] = kDown; }, 1, {false, false, 0, 0, true}},
    // A look key overrides the stick, and of two opposite keys D and S win.
    {"stick and A",
     [] { joystickState.x = 100, keyboardState[kKeyA] = kDown; },
     1,
     {false, false, 200, 0, false}},
    {"A and D, W and S",
     [] {
         for (std::uint8_t key : {kKeyA, kKeyD, kKeyW, kKeyS}) keyboardState[key] = kDown;
     },
     1,
     {false, false, -200, 200, false}},
    // The most negative reading is negated without overflow.
    {"mouse at its limit",
     [] { mouseState.dx = std::numeric_limits<std::int32_t>::min(); },
     0,
     {false, false, 2147483648.0f, 0, false}},
};

class ControlsTest : public LogicTest {
   protected:
    void TearDown() override {
        setSeatSource(0, nullptr);
        setSeatSource(1, nullptr);
        LogicTest::TearDown();
    }
};

TEST_F(ControlsTest, EachControlGivesItsPlayerItsPartOfTheCommandAndTheOtherNothing) {
    for (const ControlCase& c : kControlCases) {
        SCOPED_TRACE(c.what);
        keyboardState = {};
        mouseState = {};
        joystickState = {};
        c.hold();
        const PlayerCommand mine = readControls(c.player);
        EXPECT_EQ(mine.turnLeft, c.expected.turnLeft);
        EXPECT_EQ(mine.turnRight, c.expected.turnRight);
        EXPECT_EQ(mine.lookYaw, c.expected.lookYaw);
        EXPECT_EQ(mine.lookPitch, c.expected.lookPitch);
        EXPECT_EQ(mine.zoom, c.expected.zoom);
        const PlayerCommand other = readControls(1 - c.player);
        EXPECT_FALSE(other.turnLeft || other.turnRight || other.zoom);
        EXPECT_EQ(other.lookYaw, 0.0f);
        EXPECT_EQ(other.lookPitch, 0.0f);
    }
}

// A seat driven by another source: player 2 always asks for a left turn.
PlayerCommand alwaysLeft(int) {
    PlayerCommand command = {};
    command.turnLeft = true;
    return command;
}

TEST_F(ControlsTest, ASeatGivenAnotherSourceDrivesItsCycleAndIgnoresTheLocalControls) {
    setSeatSource(1, alwaysLeft);
    EXPECT_FALSE(seatIsLocal(1));
    EXPECT_TRUE(seatIsLocal(0));
    joystickState.buttons[1] = kDown;  // player 2's local turn right: drives nothing now
    mouseState.buttons[0] = kDown;     // player 1 is still at the local controls
    for (int frame = 0; frame < 3; ++frame) {
        readSeats();
        updatePlayerOne(one().camera, one().cycle);
        updatePlayerTwo(two().camera, two().cycle);
    }
    // Held for three frames, the source's press still turns once: the latch holds for it too.
    EXPECT_EQ(two().trail.headIndex, 1);
    EXPECT_EQ(two().direction, 1);  // left from 2
    EXPECT_EQ(one().trail.headIndex, 1);

    setSeatSource(1, nullptr);
    EXPECT_TRUE(seatIsLocal(1));
    readSeats();
    EXPECT_TRUE(playerCommands[1].turnRight);
    EXPECT_FALSE(playerCommands[1].turnLeft);
}

}  // namespace
