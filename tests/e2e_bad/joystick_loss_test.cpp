// A joystick pulled out mid-game, in-process on SDL's virtual joysticks: the game's devices
// layer over the SDL platform, with player 2 riding on the stick, before and after the pull.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "app/frame.h"
#include "devices/input_devices.h"
#include "devices/input_snapshots.h"
#include "game/game_state.h"
#include "platform/counter.h"

namespace {

constexpr std::int32_t kRange = 256;  // the game's joystick range
constexpr std::uint8_t kDown = 0x80;
constexpr int kFramesAfterThePull = 200;

bool finite(const PlayerState& player) {
    const float values[] = {player.cycle.x,    player.cycle.z,    player.cycle.heading,
                            player.camera.x,   player.camera.z,   player.camera.pitch,
                            player.camera.yaw, player.fieldOfView};
    for (float value : values) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

TEST(JoystickLoss, PlayerTwoRidesOnTheLastReadingAfterThePull) {
    ASSERT_EQ(createInput(), 1);
    setupKeyboard();
    setupMouse();
    if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is attached";
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    ASSERT_EQ(setupJoystick(-kRange, kRange, -kRange, kRange), 1);

    gameState = initialGameState();
    gameState.counterFrequency = platform::readCounterFrequency();
    resetRound();
    gameState.paused = false;
    // Stick full right and button A (turn left) held: one turn, then the latch waits.
    SDL_JoystickSetVirtualAxis(stick, 0, 32767);
    SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
    for (int frame = 0; frame < 5; ++frame) updateFrameState();
    EXPECT_EQ(joystickState.x, kRange);
    EXPECT_EQ(joystickState.buttons[0], kDown);
    EXPECT_EQ(gameState.players[1].trail.headIndex, 1);

    SDL_JoystickClose(stick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
    for (int frame = 0; frame < kFramesAfterThePull; ++frame) {
        SDL_PumpEvents();
        updateFrameState();
    }
    EXPECT_EQ(pollJoystick(), 0);
    // Deliberate: a device lost during the run keeps its last reading until the program ends,
    // so the held button stays down and the latch never re-arms.
    EXPECT_EQ(joystickState.x, kRange);
    EXPECT_EQ(joystickState.buttons[0], kDown);
    EXPECT_EQ(gameState.players[1].trail.headIndex, 1);
    EXPECT_TRUE(finite(gameState.players[0]));
    EXPECT_TRUE(finite(gameState.players[1]));

    releaseKeyboard();
    releaseMouse();
    releaseJoystick();
    releaseInput();
}

}  // namespace
