// The input devices over the scripted platform: what each snapshot holds when its device is
// there, absent, never set up or stops answering.
#include <gtest/gtest.h>

#include <cstring>

#include "devices/input_devices.h"
#include "devices/input_snapshots.h"
#include "platform/sim/sim_platform.h"

namespace {

constexpr std::int32_t kRange = 256;

// Readings with every field distinct, so a field copied to the wrong place shows.
platform::MouseReading busyMouse() {
    return {.dx = 7, .dy = -11, .dz = 120, .buttons = {0x80, 0, 0x80, 0x80}};
}

platform::JoystickReading busyJoystick() {
    platform::JoystickReading r{};
    r.x = -256, r.y = 200, r.z = 3, r.rx = 4, r.ry = 5, r.rz = 6;
    r.sliders[0] = 7, r.sliders[1] = 8;
    r.pov[0] = 9000, r.pov[1] = 0xFFFFFFFF, r.pov[2] = 0, r.pov[3] = 31500;
    for (int i = 0; i < 32; i += 3) r.buttons[i] = 0x80;
    return r;
}

void busyKeys(std::uint8_t (&keys)[256]) {
    std::memset(keys, 0, sizeof keys);
    keys[kKeyW] = keys[kKeyComma] = keys[kKeyPadPlus] = keys[0xC8] = 0x80;
}

void expectMouseIs(const platform::MouseReading& r) {
    EXPECT_EQ(mouseState.dx, r.dx);
    EXPECT_EQ(mouseState.dy, r.dy);
    EXPECT_EQ(mouseState.dz, r.dz);
    EXPECT_EQ(0, std::memcmp(mouseState.buttons, r.buttons, 4));
}

void expectJoystickIs(const platform::JoystickReading& r) {
    EXPECT_EQ(joystickState.x, r.x);
    EXPECT_EQ(joystickState.y, r.y);
    EXPECT_EQ(joystickState.z, r.z);
    EXPECT_EQ(joystickState.rx, r.rx);
    EXPECT_EQ(joystickState.ry, r.ry);
    EXPECT_EQ(joystickState.rz, r.rz);
    EXPECT_EQ(0, std::memcmp(joystickState.sliders, r.sliders, sizeof r.sliders));
    EXPECT_EQ(0, std::memcmp(joystickState.pov, r.pov, sizeof r.pov));
    EXPECT_EQ(0, std::memcmp(joystickState.buttons, r.buttons, sizeof r.buttons));
}

bool allZero(const void* record, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

// Every device scripted busy; the snapshots start zero as at program start, and every device
// is given back afterwards so the next test starts from nothing set up.
class InputDevicesTest : public ::testing::Test {
   protected:
    void TearDown() override {
        releaseKeyboard();
        releaseMouse();
        releaseJoystick();
        releaseInput();
        sim::resetInput(true, true, true, false);
    }

    void script(bool available, bool keyboard, bool mouse, bool joystick) {
        sim::resetInput(available, keyboard, mouse, joystick);
        busyKeys(keys);
        sim::setKeyboard(keys);
        sim::setMouse(busyMouse());
        sim::setJoystick(busyJoystick());
        keyboardState = {};
        mouseState = {};
        joystickState = {};
    }

    // The start-up order of the game, results kept.
    struct Setups {
        std::int32_t create, keyboard, mouse, joystick;
    };
    Setups startUp() {
        Setups s{};
        s.create = createInput();
        s.keyboard = setupKeyboard();
        s.mouse = setupMouse();
        s.joystick = setupJoystick(-kRange, kRange, -kRange, kRange);
        return s;
    }

    std::uint8_t keys[256];
};

TEST_F(InputDevicesTest, PresentDevicesCopyTheirReadingsIntoTheSnapshots) {
    script(true, true, true, true);
    const Setups s = startUp();
    EXPECT_EQ(s.create, 1);
    EXPECT_EQ(s.keyboard, 1);
    EXPECT_EQ(s.mouse, 1);
    EXPECT_EQ(s.joystick, 1);

    EXPECT_EQ(pollKeyboard(), 1);
    EXPECT_EQ(pollMouse(), 1);
    EXPECT_EQ(pollJoystick(), 1);
    EXPECT_EQ(0, std::memcmp(keyboardState.keys, keys, sizeof keys));
    expectMouseIs(busyMouse());
    expectJoystickIs(busyJoystick());

    // A key let go between polls reads up at the next one.
    keys[kKeyW] = 0;
    sim::setKeyboard(keys);
    EXPECT_EQ(pollKeyboard(), 1);
    EXPECT_EQ(keyboardState[kKeyW], 0);
    EXPECT_EQ(keyboardState[kKeyComma], 0x80);
}

// Which devices are there; every other one must read idle on every frame, whatever the
// platform would have delivered for it.
struct PresenceCase {
    const char* name;
    bool available, keyboard, mouse, joystick;
};

class AbsentDevicesTest : public InputDevicesTest,
                          public ::testing::WithParamInterface<PresenceCase> {};

TEST_P(AbsentDevicesTest, AbsentDevicesReadIdleOnEveryPoll) {
    const PresenceCase& c = GetParam();
    script(c.available, c.keyboard, c.mouse, c.joystick);
    const Setups s = startUp();
    const bool keyboardThere = c.available && c.keyboard;
    const bool mouseThere = c.available && c.mouse;
    const bool joystickThere = c.available && c.joystick;
    EXPECT_EQ(s.create, c.available ? 1 : 0);
    EXPECT_EQ(s.keyboard, keyboardThere ? 1 : 0);
    EXPECT_EQ(s.mouse, mouseThere ? 1 : 0);
    EXPECT_EQ(s.joystick, joystickThere ? 1 : 0);

    for (int frame = 0; frame < 3; ++frame) {
        // Leftovers in an absent device's snapshot must not survive its poll.
        keyboardState[kKeySpace] = 0x80;
        mouseState.dx = 99;
        mouseState.buttons[0] = 0x80;
        EXPECT_EQ(pollKeyboard(), keyboardThere ? 1 : 0);
        EXPECT_EQ(pollMouse(), mouseThere ? 1 : 0);
        EXPECT_EQ(pollJoystick(), joystickThere ? 1 : 0);
        EXPECT_TRUE(keyboardThere || allZero(&keyboardState, sizeof keyboardState));
        EXPECT_TRUE(mouseThere || allZero(&mouseState, sizeof mouseState));
        EXPECT_TRUE(joystickThere || allZero(&joystickState, sizeof joystickState));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Presence, AbsentDevicesTest,
    ::testing::Values(PresenceCase{"NoInputSubsystem", false, true, true, true},
                      PresenceCase{"NoJoystick", true, true, true, false},
                      PresenceCase{"NoKeyboard", true, false, true, true},
                      PresenceCase{"NoMouse", true, true, false, true},
                      PresenceCase{"NothingButTheSubsystem", true, false, false, false}),
    [](const ::testing::TestParamInfo<PresenceCase>& info) { return info.param.name; });

TEST_F(InputDevicesTest, SetupsWithoutTheInputSubsystemFail) {
    script(true, true, true, true);
    EXPECT_EQ(setupKeyboard(), 0);
    EXPECT_EQ(setupMouse(), 0);
    EXPECT_EQ(setupJoystick(-kRange, kRange, -kRange, kRange), 0);
    EXPECT_EQ(pollKeyboard(), 0);
    EXPECT_EQ(pollMouse(), 0);
    EXPECT_EQ(pollJoystick(), 0);
    EXPECT_TRUE(allZero(&keyboardState, sizeof keyboardState));
    EXPECT_TRUE(allZero(&mouseState, sizeof mouseState));
    EXPECT_TRUE(allZero(&joystickState, sizeof joystickState));
}

// A device that stops answering during the run: its poll fails and its snapshot keeps what
// the last good poll wrote.
TEST_F(InputDevicesTest, AFailedPollLeavesTheSnapshotAsItWas) {
    script(true, true, true, true);
    startUp();
    ASSERT_EQ(pollKeyboard(), 1);
    ASSERT_EQ(pollMouse(), 1);
    ASSERT_EQ(pollJoystick(), 1);

    sim::setInputFailing(true, true, true);
    std::uint8_t otherKeys[256] = {};
    otherKeys[kKeySpace] = 0x80;
    sim::setKeyboard(otherKeys);
    sim::setMouse({.dx = 1, .dy = 2, .dz = 3, .buttons = {}});
    sim::setJoystick(platform::JoystickReading{});
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(pollKeyboard(), 0);
        EXPECT_EQ(pollMouse(), 0);
        EXPECT_EQ(pollJoystick(), 0);
        EXPECT_EQ(0, std::memcmp(keyboardState.keys, keys, sizeof keys));
        expectMouseIs(busyMouse());
        expectJoystickIs(busyJoystick());
    }
}

TEST_F(InputDevicesTest, ReleasedDevicesReadAsAbsent) {
    script(true, true, true, true);
    startUp();
    ASSERT_EQ(pollJoystick(), 1);

    releaseKeyboard();
    releaseMouse();
    releaseJoystick();
    EXPECT_EQ(pollKeyboard(), 0);
    EXPECT_EQ(pollMouse(), 0);
    EXPECT_EQ(pollJoystick(), 0);
    EXPECT_TRUE(allZero(&keyboardState, sizeof keyboardState));
    EXPECT_TRUE(allZero(&mouseState, sizeof mouseState));
    expectJoystickIs(busyJoystick());

    // Once the subsystem is given back, nothing can be set up again.
    releaseInput();
    EXPECT_EQ(setupKeyboard(), 0);
    EXPECT_EQ(setupJoystick(-kRange, kRange, -kRange, kRange), 0);
    EXPECT_EQ(pollKeyboard(), 0);
}

}  // namespace
