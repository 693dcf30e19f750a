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

class LogicTest : public ::testing::Test {
   protected:
    static constexpr std::int64_t kTicksPerSecond = 1000000;
    static constexpr std::int64_t kTicksPerFrame = kTicksPerSecond / 100;  // 10 ms frames

    void SetUp() override {
        sim::setCounter(0, kTicksPerSecond);
        sim::resetSoundDevice(true);
        platform::openSoundDevice();
        std::memset(soundTable, 0, sizeof soundTable);
        gameState = initialGameState();
        gameState.counterFrequency = kTicksPerSecond;
        for (std::int32_t id = 0; id < kSoundRoleCount; ++id) {
            constexpr std::size_t kSilentSamples = 16;
            soundTable[id].buffer =
                platform::createSoundBuffer(std::vector<std::uint8_t>(kSilentSamples), "");
            soundTable[id].inUse = 1;
            gameState.soundSlots[id] = id;
        }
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
