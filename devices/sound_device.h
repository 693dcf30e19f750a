// The sound device and the loading of the game's WAV files into the sound table.
#pragma once
#include <cstdint>

#include "devices/sound_slots.h"

// One row of the load table: the file a role's sound comes from and its settings.
struct SoundLoad {
    SoundId id;
    const char* fileName;
    std::int32_t frequency;  // Hz
    std::int32_t volume;     // percent
    std::int32_t pan;        // -10000 left .. 10000 right
};

// The nine loads of start-up, in SoundId order. Player 1's sounds pan right, player 2's left.
extern const SoundLoad kSoundLoads[kSoundRoleCount];

// Opens the sound device (first call) and empties the sound table. 1 on success, 0 when there
// is no device; every load then fails.
std::int32_t initSound();

// Loads a RIFF WAVE file (PCM) into the lowest free slot. The slot number, or kNoSound.
std::int32_t loadSound(const char* fileName);

// Stops the slot's sound and releases its buffer; the slot stays taken. Always 1.
std::int32_t releaseSound(std::int32_t slot);

// releaseSound on every slot. Always 1.
std::int32_t releaseAllSounds();

// Stops everything, releases every buffer still held and closes the device. Always 1.
std::int32_t shutdownSound();
