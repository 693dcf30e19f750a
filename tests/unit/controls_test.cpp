// Both players' controls read into their commands, and the seats that choose where each
// player's command comes from.
#include <iterator>
#include <limits>
#include <vector>

#include "app/seats.h"
#include "cycles/steering.h"
#include "devices/controls.h"
#include "logic_fixture.h"

namespace {

// One value stands for "held" in the keyboard, mouse, joystick and pad states alike, so a case can
// press any control the same way.
constexpr std::uint8_t kDown = 0x80;

// One control held (or an axis moved) on idle devices, and the command it must give.
struct ControlCase {
    // Shown through SCOPED_TRACE when a check fails; it need not be unique, as "nothing held" is
    // there once for each player.
    const char* what;
    // A plain function pointer, so the lambdas in the table capture nothing and write straight to
    // the global device states.
    void (*hold)();
    int player;
    // Filled in the order turn left, turn right, look yaw, look pitch, zoom. An empty {} is the
    // idle command: no turn, no look, no zoom.
    PlayerCommand expected;
};

// The signs differ by device. The mouse has both axes negated (dx 7, dy -3 give yaw -7, pitch 3),
// and so has the second pad (100, -50 give -100, 50). The joystick has only its yaw negated: 100,
// -50 give -100, -50. Look keys give a fixed 200 either way.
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
    {"second pad's button 1",
     [] { secondPadState.buttons[0] = kDown; },
     0,
     {true, false, 0, 0, false}},
    {"second pad's button 2",
     [] { secondPadState.buttons[1] = kDown; },
     0,
     {false, true, 0, 0, false}},
    {"second pad's button 4",
     [] { secondPadState.buttons[3] = kDown; },
     0,
     {false, false, 0, 0, true}},
    {"second pad's stick over the mouse",
     [] { mouseState.dx = 7, secondPadState.x = 100, secondPadState.y = -50; },
     0,
     {false, false, -100, 50, false}},
    // Within the dead zone the pad is at rest and the mouse keeps looking.
    {"second pad's stick at rest",
     [] { mouseState.dx = 7, secondPadState.x = kPadDeadZone - 1; },
     0,
     {false, false, -7, 0, false}},
    // A look key overrides the stick, and of two opposite keys D and S win.
    {"stick and A",
     [] { joystickState.x = 100, keyboardState[kKeyA] = kDown; },
     1,
     {false, false, 200, 0, false}},
    {"A and D, W and S",
     [] {
         // A alone gives yaw 200 and D alone -200, so adding them up would give 0. The expected
         // -200 shows that the later key replaces the earlier one; W and S do the same for pitch.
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

// Bindings, device states and seat sources are globals shared by both players, so what one test
// changes would reach the next if it were not put back.
class ControlsTest : public LogicTest {
   protected:
    // Runs after a failed ASSERT too, so a test may leave early with keys rebound or a seat taken
    // over. The null source gives a seat back to the local controls. The base class comes last,
    // once this class has undone its own changes.
    void TearDown() override {
        restoreDefaultBindings();
        secondPadState = {};
        setSeatSource(0, nullptr);
        setSeatSource(1, nullptr);
        LogicTest::TearDown();
    }
};

// Both players are read from the same device states in each case, so a control that leaks into the
// other player's command fails here as well as one that does nothing.
TEST_F(ControlsTest, EachControlGivesItsPlayerItsPartOfTheCommandAndTheOtherNothing) {
    for (const ControlCase& c : kControlCases) {
        SCOPED_TRACE(c.what);
        // The cases only set what they hold, so all four devices are cleared first. Otherwise the
        // left mouse button of one case would still be down in the right button's case, where
        // turning left must be false.
        keyboardState = {};
        mouseState = {};
        joystickState = {};
        secondPadState = {};
        c.hold();
        const PlayerCommand mine = readControls(c.player);
        EXPECT_EQ(mine.turnLeft, c.expected.turnLeft);
        EXPECT_EQ(mine.turnRight, c.expected.turnRight);
        // Exact comparison is fine for these floats: the small whole numbers and 2147483648, a
        // power of two, are all held without rounding.
        EXPECT_EQ(mine.lookYaw, c.expected.lookYaw);
        EXPECT_EQ(mine.lookPitch, c.expected.lookPitch);
        EXPECT_EQ(mine.zoom, c.expected.zoom);
        // Players are 0 and 1, so 1 - player is the other one.
        const PlayerCommand other = readControls(1 - c.player);
        EXPECT_FALSE(other.turnLeft || other.turnRight || other.zoom);
        // Zero compares equal to negative zero, so an idle axis that was negated passes too.
        EXPECT_EQ(other.lookYaw, 0.0f);
        EXPECT_EQ(other.lookPitch, 0.0f);
    }
}

// A seat driven by another source: player 2 always asks for a left turn.
PlayerCommand alwaysLeft(int) {
    // Starts from an idle command, so the left turn is the only thing this source asks for,
    // whichever player it is called for.
    PlayerCommand command = {};
    command.turnLeft = true;
    return command;
}

// Player 2's source and its local controls ask for opposite turns, so the direction it ends up in
// tells which of them was obeyed.
TEST_F(ControlsTest, ASeatGivenAnotherSourceDrivesItsCycleAndIgnoresTheLocalControls) {
    setSeatSource(1, alwaysLeft);
    EXPECT_FALSE(seatIsLocal(1));
    EXPECT_TRUE(seatIsLocal(0));
    joystickState.buttons[1] = kDown;  // player 2's local turn right: drives nothing now
    mouseState.buttons[0] = kDown;     // player 1 is still at the local controls
    // Each frame first reads the seats into the commands and then updates the cycles from them;
    // the other way round, a cycle would ride on the previous frame's command.
    for (int frame = 0; frame < 3; ++frame) {
        readSeats();
        updatePlayerOne(one().camera, one().cycle);
        updatePlayerTwo(two().camera, two().cycle);
    }
    // Held for three frames, the source's press still turns once: the latch holds for it too.
    EXPECT_EQ(two().trail.headIndex, 1);
    EXPECT_EQ(two().direction, 1);  // left from 2
    // The mouse button was down for all three frames as well, and player 1 also turned once. The
    // head index starts at 0 and grows by one with each turn.
    EXPECT_EQ(one().trail.headIndex, 1);

    // Joystick button 2 is still down from above, so the next read must give its right turn and
    // nothing of the left turn the old source asked for.
    setSeatSource(1, nullptr);
    EXPECT_TRUE(seatIsLocal(1));
    readSeats();
    EXPECT_TRUE(playerCommands[1].turnRight);
    EXPECT_FALSE(playerCommands[1].turnLeft);
}

// The index in the bindings in use of player `player`'s `action` on `device`; -1 when none.
std::int32_t bindingOf(int player, ControlAction action, InputDevice device) {
    // Gives the first match. Callers use the result as an index without a check, so they ask only
    // for bindings that the defaults contain.
    const auto bindings = currentBindings();
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        if (bindings[i].player == player && bindings[i].action == action &&
            bindings[i].device == device) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// An action can have one binding per device. Rebinding names the device, so moving the key of
// player 2's left turn leaves the joystick button for the same turn alone.
TEST_F(ControlsTest, AReboundKeyTurnsAndTheOldOneNoLonger) {
    constexpr std::uint8_t kKeyX = 0x2D;
    ASSERT_EQ(rebindControl(1, ControlAction::TurnLeft, InputDevice::Key, kKeyX), kRebound);
    keyboardState[kKeyComma] = kDown;
    EXPECT_FALSE(readControls(1).turnLeft) << "comma no longer turns";
    // Lets go of the comma, so that the next check can pass only through the new key.
    keyboardState = {};
    keyboardState[kKeyX] = kDown;
    EXPECT_TRUE(readControls(1).turnLeft);
    joystickState.buttons[0] = kDown;
    // Lets go of the new key after the joystick button goes down, leaving the button as the only
    // possible cause of the turn.
    keyboardState = {};
    EXPECT_TRUE(readControls(1).turnLeft) << "the joystick's binding is apart and stays";
    restoreDefaultBindings();
    keyboardState[kKeyComma] = kDown;
    EXPECT_TRUE(readControls(1).turnLeft) << "the defaults are back";
}

// An input counts as in use whichever player or action holds it. The answer is then the index of
// the holding binding, so a caller can tell the player what is in the way.
TEST_F(ControlsTest, AnInputInUseIsRefusedWithTheBindingThatHoldsIt) {
    struct RefusalCase {
        const char* what;
        int player;
        ControlAction action;
        InputDevice device;
        std::uint8_t code;
        // Either the index of the binding in the way, worked out while the defaults are in use, or
        // one of the constants for success and for a binding that cannot be changed.
        std::int32_t expected;
    };
    const RefusalCase cases[] = {
        {"player 2's turn right on player 1's zoom key", 1, ControlAction::TurnRight,
         InputDevice::Key, kKeyPadPlus, bindingOf(0, ControlAction::Zoom, InputDevice::Key)},
        {"player 1's turn left on player 2's W", 0, ControlAction::TurnLeft, InputDevice::Key,
         kKeyW, bindingOf(1, ControlAction::LookUp, InputDevice::Key)},
        {"player 2's zoom on its own turn left", 1, ControlAction::Zoom, InputDevice::Key,
         kKeyComma, bindingOf(1, ControlAction::TurnLeft, InputDevice::Key)},
        {"an action onto its own input", 1, ControlAction::TurnLeft, InputDevice::Key, kKeyComma,
         kRebound},
        {"player 1's look up, which only an axis gives", 0, ControlAction::LookUp, InputDevice::Key,
         kKeyW + 1, kNotRebindable},
        {"a key onto an axis", 1, ControlAction::LookLeft, InputDevice::JoystickAxis, 0,
         kNotRebindable},
    };
    // A copy of its own, so that a change made by a rebinding would show up against it.
    const std::vector<ControlBinding> before(currentBindings().begin(), currentBindings().end());
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // No restore is needed between cases: refusals change nothing, and putting comma onto
        // comma succeeds but leaves the same table.
        EXPECT_EQ(rebindControl(c.player, c.action, c.device, c.code), c.expected);
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(currentBindings()[i].device, before[i].device) << i;
            EXPECT_EQ(currentBindings()[i].code, before[i].code) << i;
        }
    }
}

TEST_F(ControlsTest, OnlyARebindingOfTheDefaultsIsTakenWhole) {
    // The indices below are looked up in the bindings in use and applied to copies of this table.
    // That works because the defaults are in use here, in the same order.
    std::vector<ControlBinding> table(std::begin(kDefaultBindings), std::end(kDefaultBindings));
    const std::int32_t comma = bindingOf(1, ControlAction::TurnLeft, InputDevice::Key);
    const std::int32_t stick = bindingOf(1, ControlAction::LookYawAxis, InputDevice::JoystickAxis);
    struct TableCase {
        const char* what;
        // The lambdas capture nothing, so the two indices come in as parameters.
        void (*change)(std::vector<ControlBinding>&, std::int32_t comma, std::int32_t stick);
        bool taken;
    };
    const TableCase cases[] = {
        {"the defaults", [](auto&, std::int32_t, std::int32_t) {}, true},
        {"a key moved", [](auto& t, std::int32_t c, std::int32_t) { t[c].code = 0x2D; }, true},
        {"a key onto a mouse button",
         [](auto& t, std::int32_t c, std::int32_t) {
             // Device and code may change together: a key's action can move to a mouse button and
             // the table is still a rebinding of the defaults.
             t[c].device = InputDevice::MouseButton, t[c].code = 2;
         },
         true},
        {"one input twice", [](auto& t, std::int32_t c, std::int32_t) { t[c].code = kKeyW; },
         false},
        {"an axis moved", [](auto& t, std::int32_t, std::int32_t s) { t[s].code = 1; }, false},
        {"an axis made a key",
         [](auto& t, std::int32_t, std::int32_t s) { t[s].device = InputDevice::Key; }, false},
        {"another action",
         [](auto& t, std::int32_t c, std::int32_t) { t[c].action = ControlAction::Zoom; }, false},
        {"one binding short", [](auto& t, std::int32_t, std::int32_t) { t.pop_back(); }, false},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the table accepted in the case before, so that a refused one is compared with the
        // defaults.
        restoreDefaultBindings();
        std::vector<ControlBinding> changed = table;
        c.change(changed, comma, stick);
        EXPECT_EQ(setBindings(changed), c.taken);
        const auto now = currentBindings();
        // All or nothing: an accepted table is in use exactly as given, while a refused one leaves
        // every default in place, even those it did not touch.
        const std::vector<ControlBinding>& expected = c.taken ? changed : table;
        // Stops the test on a wrong size, since the loop below indexes both tables by the same
        // count.
        ASSERT_EQ(now.size(), expected.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i].device, expected[i].device) << i;
            EXPECT_EQ(now[i].code, expected[i].code) << i;
        }
    }
}

}  // namespace
