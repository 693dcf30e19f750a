// The game's logic set up on the scripted platform for tests: start values on the fake counter,
// the nine sounds loaded into the model sound device, each role in the slot of its number.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "devices/sound_slots.h"
#include "game/game_state.h"
#include "platform/sim/sim_platform.h"
#include "platform/sound_buffers.h"

// The game record at its start values, its counter at 0 of `ticksPerSecond`, the sound table
// holding nine short silent sounds (role r in slot r).
inline void startScriptedLogic(std::int64_t ticksPerSecond) {
    sim::setCounter(0, ticksPerSecond);
    sim::resetSoundDevice(true);
    platform::openSoundDevice();
    std::memset(soundTable, 0, sizeof soundTable);
    gameState = initialGameState();
    gameState.counterFrequency = ticksPerSecond;
    for (std::int32_t id = 0; id < kSoundRoleCount; ++id) {
        constexpr std::size_t kSilentSamples = 16;
        soundTable[id].buffer =
            platform::createSoundBuffer(std::vector<std::uint8_t>(kSilentSamples), "");
        soundTable[id].inUse = 1;
        gameState.soundSlots[id] = id;
    }
}
