// Gamepads in-process on SDL's virtual joysticks, through a mapping file of the user's own: the
// game's devices, seats and window procedure over the SDL platform, as the frame runs them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/frame.h"
#include "app/shell_state.h"
#include "app/window_procedure.h"
#include "devices/input_devices.h"
#include "devices/input_snapshots.h"
#include "game/game_state.h"
#include "platform/counter.h"
#include "platform/input_source.h"
#include "platform/messages.h"

namespace {

constexpr std::int32_t kRange = 256;  // the game's joystick range
constexpr std::uint8_t kDown = 0x80;
// The virtual pad's raw layout: two axes, four buttons, one hat.
constexpr int kAxes = 2;
constexpr int kButtons = 4;
constexpr int kHats = 1;
constexpr Uint16 kVendor = 0x1234;
constexpr Uint16 kProduct = 0x5678;
// The mapping puts the pad's A on raw button 2 and B on raw button 0, so a raw reading and a
// mapped one differ.
constexpr int kRawA = 2;
constexpr int kRawB = 0;
constexpr const char* kMapping =
    ",Test Pad,a:b2,b:b0,x:b3,rightshoulder:b1,leftx:a0,lefty:a1,dpup:h0.1,dpright:h0.2,"
    "dpdown:h0.4,dpleft:h0.8,platform:Linux,\n";

// Handles what the platform posted, as the main loop does.
void handleMessages() {
    platform::Message message;
    while (platform::takeMessage(message)) windowProcedure(message);
}

// The game's frame without drawing, then the messages it left, as one main loop pass.
void playFrame() {
    runFrame();
    handleMessages();
}

class GamepadTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_EQ(createInput(), 1);
        setupKeyboard();
        setupMouse();
        if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is attached";
        EXPECT_EQ(setupJoystick(-kRange, kRange, -kRange, kRange), 0) << "no pad at start-up";
        gameState = initialGameState();
        gameState.counterFrequency = platform::readCounterFrequency();
        resetRound();
        shellState = ShellState{};
        shellState.cursorReleased = 1;
        gameState.paused = true;
        windowProcedure({platform::MessageKind::KeyDown, platform::kKeyEscape, 0, 0});
        ASSERT_FALSE(gameState.paused);
    }

    void TearDown() override {
        releaseKeyboard();
        releaseMouse();
        releaseJoystick();
        while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
        releaseInput();
        std::remove(mappingPath.c_str());
    }

    // Plugs in a virtual pad of the mapping above, as the user's mapping file describes it.
    SDL_Joystick* plugIn() {
        const int index = attach(kProduct);
        addMapping(index);
        SDL_Joystick* handle = SDL_JoystickOpen(index);
        EXPECT_NE(handle, nullptr) << SDL_GetError();
        EXPECT_TRUE(SDL_IsGameController(index));
        return handle;
    }

    // Attaches a virtual pad of no kind SDL knows, with a vendor and product of its own: only
    // the file's mapping makes it a gamepad. Its device index.
    static int attach(Uint16 product) {
        SDL_VirtualJoystickDesc pad;
        SDL_zero(pad);
        pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        pad.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        pad.naxes = kAxes;
        pad.nbuttons = kButtons;
        pad.nhats = kHats;
        pad.vendor_id = kVendor;
        pad.product_id = product;
        pad.name = "Test Pad";
        const int index = SDL_JoystickAttachVirtualEx(&pad);
        EXPECT_GE(index, 0) << SDL_GetError();
        return index;
    }

    // Writes the mapping of the pad at device `index` into the user's mapping file and reads it.
    void addMapping(int index) {
        char guid[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
        std::ofstream(mappingPath) << guid << kMapping;
        // 1 when new, 0 when the same pad was mapped before.
        std::string why;
        EXPECT_GE(platform::addPadMappings(mappingPath.c_str(), why), 0) << why;
    }

    // Of this process alone: ctest runs the cases side by side.
    std::string mappingPath =
        ::testing::TempDir() + "gamecontrollerdb-" + std::to_string(::getpid()) + ".txt";
};

TEST_F(GamepadTest, APadPluggedInAfterTheStartDrivesPlayerTwo) {
    playFrame();
    SDL_Joystick* pad = plugIn();
    SDL_JoystickSetVirtualAxis(pad, 0, 32767);
    SDL_JoystickSetVirtualButton(pad, kRawA, SDL_PRESSED);
    for (int frame = 0; frame < 5; ++frame) playFrame();
    EXPECT_EQ(joystickState.x, kRange);
    EXPECT_EQ(joystickState.buttons[0], kDown) << "A in the role of button 1";
    EXPECT_EQ(gameState.players[1].trail.headIndex, 1) << "player 2 turned once";
    EXPECT_EQ(gameState.players[0].trail.headIndex, 0);

    // The d-pad looks as the stick does.
    SDL_JoystickSetVirtualAxis(pad, 0, 0);
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_LEFT);
    playFrame();
    EXPECT_EQ(joystickState.x, -kRange);
    EXPECT_EQ(joystickState.pov[0], 27000u);
    SDL_JoystickClose(pad);
}

// The user's mapping file is read after start-up: a pad read raw until then is read through
// its mapping from then on.
TEST_F(GamepadTest, APadReadRawBeforeItsMappingIsReadAsAGamepadAfter) {
    constexpr Uint16 kUnmappedProduct = kProduct + 1;
    const int index = attach(kUnmappedProduct);
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    SDL_JoystickSetVirtualButton(pad, kRawA, SDL_PRESSED);
    playFrame();
    EXPECT_EQ(joystickState.buttons[kRawA], kDown) << "raw: the button as it is numbered";
    EXPECT_EQ(joystickState.buttons[0], 0);
    addMapping(index);
    playFrame();
    EXPECT_EQ(joystickState.buttons[0], kDown) << "mapped: A in the role of button 1";
    EXPECT_FALSE(gameState.paused) << "taking the mapping is no pull-out";
    SDL_JoystickClose(pad);
}

TEST_F(GamepadTest, ASecondPadDrivesPlayerOne) {
    SDL_Joystick* first = plugIn();
    SDL_Joystick* second = plugIn();
    playFrame();
    SDL_JoystickSetVirtualButton(second, kRawB, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(second, 1, -32768);
    for (int frame = 0; frame < 3; ++frame) playFrame();
    EXPECT_EQ(secondPadState.buttons[1], kDown) << "B in the role of button 2";
    EXPECT_EQ(secondPadState.y, -kRange);
    EXPECT_EQ(joystickState.buttons[1], 0) << "the first pad is apart";
    EXPECT_EQ(gameState.players[0].trail.headIndex, 1) << "player 1 turned once";
    EXPECT_EQ(gameState.players[1].trail.headIndex, 0);
    SDL_JoystickClose(first);
    SDL_JoystickClose(second);
}

TEST_F(GamepadTest, APadPulledOutWithAButtonHeldReleasesItAndPauses) {
    SDL_Joystick* pad = plugIn();
    SDL_JoystickSetVirtualButton(pad, kRawA, SDL_PRESSED);
    for (int frame = 0; frame < 3; ++frame) playFrame();
    ASSERT_EQ(joystickState.buttons[0], kDown);
    ASSERT_FALSE(gameState.paused);

    SDL_JoystickClose(pad);
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
    playFrame();
    EXPECT_EQ(joystickState.buttons[0], 0) << "the held button reads up";
    EXPECT_EQ(joystickState.x, 0);
    EXPECT_TRUE(gameState.paused) << "player 2's pad went: the game pauses";
    EXPECT_EQ(shellState.cursorReleased, 1);
    for (int frame = 0; frame < 10; ++frame) {
        playFrame();
        EXPECT_EQ(pollJoystick(), 0) << "no pad to read";
    }
    EXPECT_EQ(joystickState.buttons[0], 0);
}

// A mapping file of thousands of pads is read once, line by line, and each pad gets its own
// mapping as it is plugged in (SDL adding them all at once took 17.8 s for 40,000 lines).
TEST_F(GamepadTest, AMappingFileOfThousandsOfPadsMapsAPadPluggedInLater) {
    const int probe = attach(kProduct);
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(probe), guid, sizeof guid);
    ASSERT_EQ(SDL_JoystickDetachVirtual(probe), 0) << SDL_GetError();
    std::string capitals = guid;
    for (char& digit : capitals) digit = static_cast<char>(std::toupper(digit));
    constexpr int kOtherPads = 30000;
    {
        std::ofstream file(mappingPath);
        file << "# pads of every kind\n";
        for (int pad = 0; pad < kOtherPads; ++pad) {
            char other[33];
            std::snprintf(other, sizeof other, "03000000%08x%08x00000000", pad, pad);
            file << other << ",Pad " << pad << ",a:b0,b:b1,platform:Linux,\n";
            // In capitals, as some files write GUIDs: SDL reads either case.
            if (pad == kOtherPads / 2) file << capitals << kMapping;
        }
        file << guid << ",Elsewhere,a:b0,platform:Windows,\n";
    }
    std::string why;
    EXPECT_EQ(platform::addPadMappings(mappingPath.c_str(), why), kOtherPads + 1) << why;

    const int index = attach(kProduct);
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    SDL_JoystickSetVirtualButton(pad, kRawA, SDL_PRESSED);
    for (int frame = 0; frame < 3; ++frame) playFrame();
    EXPECT_TRUE(SDL_IsGameController(index));
    EXPECT_EQ(joystickState.buttons[0], kDown) << "mapped: A in the role of button 1";
    SDL_JoystickClose(pad);
}

// What is no mapping file to read whole is refused at once, with why: a FIFO of that name once
// held the game before its window showed.
TEST_F(GamepadTest, AMappingFileThatIsAFifoOrTooLargeIsRefused) {
    std::remove(mappingPath.c_str());
    ASSERT_EQ(::mkfifo(mappingPath.c_str(), 0600), 0);
    std::string why;
    EXPECT_EQ(platform::addPadMappings(mappingPath.c_str(), why), -1);
    EXPECT_EQ(why, "not a regular file");
    std::remove(mappingPath.c_str());
    std::ofstream(mappingPath) << std::string((4 << 20) + 1, '#');
    EXPECT_EQ(platform::addPadMappings(mappingPath.c_str(), why), -1);
    EXPECT_EQ(why, "larger than 4194304 bytes");
    std::remove(mappingPath.c_str());
    EXPECT_EQ(platform::addPadMappings(mappingPath.c_str(), why), 0) << "a missing file maps none";
}

}  // namespace
