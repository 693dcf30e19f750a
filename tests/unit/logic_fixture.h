// A fresh game in play for logic tests: start values, a reset round, unpaused, on the fake
// counter, with the nine sounds loaded into the model sound device.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "devices/input_snapshots.h"
#include "devices/sound_slots.h"
#include "game/game_state.h"
#include "platform/sim/sim_platform.h"
#include "platform/sound_buffers.h"
#include "scripted_logic.h"

class LogicTest : public ::testing::Test {
   protected:
    static constexpr std::int64_t kTicksPerSecond = 1000000;
    static constexpr std::int64_t kTicksPerFrame = kTicksPerSecond / 100;  // 10 ms frames

    void SetUp() override {
        startScriptedLogic(kTicksPerSecond);
        keyboardState = {};
        mouseState = {};
        joystickState = {};
        resetRound();
        gameState.paused = false;
    }

    void TearDown() override {
        observeSoundCalls(nullptr);
        platform::closeSoundDevice();
    }

    PlayerState& one() { return gameState.players[0]; }
    PlayerState& two() { return gameState.players[1]; }
};
