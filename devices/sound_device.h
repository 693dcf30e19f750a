// The sound device and the loading of the game's WAV files into the sound table.
#pragma once
#include <cstdint>

#include "devices/sound_slots.h"

// Opens the sound device (first call) and empties the sound table. 1 on success, 0 when there
// is no device; every load then fails.
std::int32_t initSound();

// Loads a RIFF WAVE file (PCM) into the lowest free slot. The slot number, or kNoSound.
std::int32_t loadSound(const char* fileName);

// The samples (8-bit mono: its data bytes) of the RIFF WAVE file `fileName`, read whether or not
// a device is open; 0 when it cannot be read.
std::uint32_t waveSampleCount(const char* fileName);

// Stops the slot's sound and releases its buffer; the slot stays taken. Always 1.
std::int32_t releaseSound(std::int32_t slot);

// releaseSound on every slot. Always 1.
std::int32_t releaseAllSounds();

// Stops everything, releases every buffer still held and closes the device. Always 1.
std::int32_t shutdownSound();
