// The first joystick on SDL's virtual joysticks: axes scaled to the ranges asked for, hats to
// point-of-view angles, buttons to 0x80, and a joystick pulled out during the run.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/input_source.h"
#include "platform/messages.h"

namespace {

constexpr int kAxes = 8;
constexpr int kButtons = 34;  // more than the 32 the reading has room for
constexpr int kHats = 2;
constexpr std::int32_t kRange = 256;
constexpr std::uint32_t kCentred = 0xFFFFFFFF;

// Input open, no joystick but the virtual ones the test attaches.
class SdlJoystickTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(platform::openInput());
        if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is attached";
    }

    void TearDown() override {
        platform::closeJoystick();
        for (SDL_Joystick* handle : handles) SDL_JoystickClose(handle);
        while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
        platform::closeInput();
    }

    // Attaches a virtual joystick and opens it for the test to move. Of no known kind, SDL has
    // no gamepad mapping for it: it is read raw.
    SDL_Joystick* attach() {
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, kAxes, kButtons, kHats);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* handle = SDL_JoystickOpen(index);
        EXPECT_NE(handle, nullptr) << SDL_GetError();
        handles.push_back(handle);
        return handle;
    }

    platform::JoystickReading read() {
        platform::JoystickReading reading{};
        EXPECT_TRUE(platform::readJoystick(reading));
        return reading;
    }

    std::vector<SDL_Joystick*> handles;
};

TEST_F(SdlJoystickTest, NoJoystickAttachedOpensNothing) {
    EXPECT_FALSE(platform::openJoystick(-kRange, kRange, -kRange, kRange));
    platform::JoystickReading reading{};
    EXPECT_FALSE(platform::readJoystick(reading));
}

// SDL's axis value, and what x and y read with the game's range and with one range each.
struct AxisCase {
    Sint16 value;
    std::int32_t inGameRange;
    std::int32_t inX0To1000, inYMinus10To10;
};

constexpr AxisCase kAxisCases[] = {
    {32767, 256, 1000, 10},   // full deflection
    {-32768, -256, 0, -10},   // full the other way
    {0, 0, 500, 0},           // centre
    {16384, 128, 750, 5},     // halfway
    {-16384, -128, 250, -5},  // halfway the other way
    {32766, 256, 1000, 10},   // one step in from either end rounds to the end
    {-32767, -256, 0, -10},   // ... at the other end
    {1, 0, 500, 0},           // one step off the centre rounds to it
    {-1, 0, 500, 0},          // ... from below
};

TEST_F(SdlJoystickTest, XAndYAreScaledToTheirRanges) {
    SDL_Joystick* stick = attach();
    ASSERT_TRUE(platform::openJoystick(-kRange, kRange, -kRange, kRange));
    for (const AxisCase& c : kAxisCases) {
        SDL_JoystickSetVirtualAxis(stick, 0, c.value);
        SDL_JoystickSetVirtualAxis(stick, 1, c.value);
        const platform::JoystickReading r = read();
        EXPECT_EQ(r.x, c.inGameRange) << "axis value " << c.value;
        EXPECT_EQ(r.y, c.inGameRange) << "axis value " << c.value;
    }

    ASSERT_TRUE(platform::openJoystick(0, 1000, -10, 10));
    for (const AxisCase& c : kAxisCases) {
        SDL_JoystickSetVirtualAxis(stick, 0, c.value);
        SDL_JoystickSetVirtualAxis(stick, 1, c.value);
        const platform::JoystickReading r = read();
        EXPECT_EQ(r.x, c.inX0To1000) << "axis value " << c.value;
        EXPECT_EQ(r.y, c.inYMinus10To10) << "axis value " << c.value;
    }
}

TEST_F(SdlJoystickTest, OtherAxesReadSdlsOwnValuesInOrder) {
    SDL_Joystick* stick = attach();
    ASSERT_TRUE(platform::openJoystick(-kRange, kRange, -kRange, kRange));
    const Sint16 values[kAxes] = {0, 0, 1000, -2000, 3000, -32768, 32767, 7};
    for (int axis = 2; axis < kAxes; ++axis) SDL_JoystickSetVirtualAxis(stick, axis, values[axis]);
    const platform::JoystickReading r = read();
    EXPECT_EQ(r.z, 1000);
    EXPECT_EQ(r.rx, -2000);
    EXPECT_EQ(r.ry, 3000);
    EXPECT_EQ(r.rz, -32768);
    EXPECT_EQ(r.sliders[0], 32767);
    EXPECT_EQ(r.sliders[1], 7);
}

TEST_F(SdlJoystickTest, HatsReadAsDegreesClockwiseFromNorth) {
    struct HatCase {
        Uint8 hat;
        std::uint32_t pov;
    };
    const HatCase kHatCases[] = {
        {SDL_HAT_CENTERED, kCentred}, {SDL_HAT_UP, 0},
        {SDL_HAT_RIGHTUP, 4500},      {SDL_HAT_RIGHT, 9000},
        {SDL_HAT_RIGHTDOWN, 13500},   {SDL_HAT_DOWN, 18000},
        {SDL_HAT_LEFTDOWN, 22500},    {SDL_HAT_LEFT, 27000},
        {SDL_HAT_LEFTUP, 31500},
    };
    SDL_Joystick* stick = attach();
    ASSERT_TRUE(platform::openJoystick(-kRange, kRange, -kRange, kRange));
    for (const HatCase& c : kHatCases) {
        SDL_JoystickSetVirtualHat(stick, 0, c.hat);
        SDL_JoystickSetVirtualHat(stick, 1, SDL_HAT_DOWN);
        const platform::JoystickReading r = read();
        EXPECT_EQ(r.pov[0], c.pov) << "hat " << int{c.hat};
        EXPECT_EQ(r.pov[1], 18000u);
        EXPECT_EQ(r.pov[2], kCentred);  // hats the device lacks
        EXPECT_EQ(r.pov[3], kCentred);
    }
}

TEST_F(SdlJoystickTest, ButtonsReadAsDownOrUp) {
    SDL_Joystick* stick = attach();
    ASSERT_TRUE(platform::openJoystick(-kRange, kRange, -kRange, kRange));
    const std::vector<int> kPressed = {0, 1, 3, 31, 32, 33};
    for (int button : kPressed) SDL_JoystickSetVirtualButton(stick, button, SDL_PRESSED);
    platform::JoystickReading r = read();
    for (int i = 0; i < 32; ++i) {
        const bool down = i == 0 || i == 1 || i == 3 || i == 31;
        EXPECT_EQ(r.buttons[i], down ? 0x80 : 0) << "button " << i;
    }

    SDL_JoystickSetVirtualButton(stick, 3, SDL_RELEASED);
    r = read();
    EXPECT_EQ(r.buttons[3], 0);
    EXPECT_EQ(r.buttons[0], 0x80);
}

TEST_F(SdlJoystickTest, TheFirstJoystickIsPadZeroAndTheSecondPadOne) {
    SDL_Joystick* first = attach();
    SDL_Joystick* second = attach();
    ASSERT_TRUE(platform::openJoystick(-kRange, kRange, -kRange, kRange));
    SDL_JoystickSetVirtualAxis(first, 0, -32768);
    SDL_JoystickSetVirtualAxis(second, 0, 32767);
    SDL_JoystickSetVirtualButton(second, 0, SDL_PRESSED);
    const platform::JoystickReading r = read();
    EXPECT_EQ(r.x, -kRange);
    EXPECT_EQ(r.buttons[0], 0);
    platform::JoystickReading padOne{};
    ASSERT_TRUE(platform::readPad(1, padOne));
    EXPECT_EQ(padOne.x, kRange);
    EXPECT_EQ(padOne.buttons[0], 0x80);
}

TEST_F(SdlJoystickTest, AJoystickPluggedInAfterTheStartIsTaken) {
    EXPECT_FALSE(platform::openJoystick(-kRange, kRange, -kRange, kRange));
    platform::JoystickReading reading{};
    EXPECT_FALSE(platform::readJoystick(reading));
    SDL_Joystick* stick = attach();
    SDL_JoystickSetVirtualButton(stick, 1, SDL_PRESSED);
    EXPECT_EQ(read().buttons[1], 0x80);
}

// A joystick pulled out during the run: reads fail from then on, nothing crashes, and it can
// be given back as usual.
TEST_F(SdlJoystickTest, AJoystickPulledOutReadsIdleOnceThenAsAbsent) {
    SDL_Joystick* stick = attach();
    ASSERT_TRUE(platform::openJoystick(-kRange, kRange, -kRange, kRange));
    SDL_JoystickSetVirtualAxis(stick, 0, 32767);
    SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
    EXPECT_EQ(read().x, kRange);
    platform::Message message;
    while (platform::takeMessage(message)) {
    }

    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
    const platform::JoystickReading released = read();
    EXPECT_EQ(released.x, 0);
    EXPECT_EQ(released.buttons[0], 0) << "no button stays held after the pull";
    EXPECT_EQ(released.pov[0], 0xFFFFFFFFu);
    ASSERT_TRUE(platform::takeMessage(message));
    EXPECT_EQ(message.kind, platform::MessageKind::PadLost);
    EXPECT_EQ(message.code, 0);
    platform::JoystickReading reading{};
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(platform::readJoystick(reading));
    SDL_PumpEvents();
    EXPECT_FALSE(platform::readJoystick(reading));

    platform::closeJoystick();
    EXPECT_FALSE(platform::readJoystick(reading));
    EXPECT_FALSE(platform::openJoystick(-kRange, kRange, -kRange, kRange));
}

}  // namespace
