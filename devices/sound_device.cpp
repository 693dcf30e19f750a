// The sound device and WAV loading.
#include "devices/sound_device.h"

const SoundLoad kSoundLoads[kSoundRoleCount] = {
    {kTurnPlayerOne, "turn2.WAV", 11025, 80, 10000},
    {kCrashPlayerOne, "boom2.WAV", 11025, 80, 10000},
    {kBouncePlayerOne, "bounce11.WAV", 8000, 100, 10000},
    {kEnginePlayerOne, "cyc4.WAV", 11025, 70, 10000},
    {kTurnPlayerTwo, "turn2.WAV", 11025, 80, -10000},
    {kCrashPlayerTwo, "boom2.WAV", 11025, 80, -10000},
    {kBouncePlayerTwo, "bounce11.WAV", 8000, 100, -10000},
    {kEnginePlayerTwo, "cyc4.WAV", 11025, 70, -10000},
    {kWinner, "inv1.WAV", 11025, 100, 0},
};

std::int32_t initSound() { return 0; }
std::int32_t loadSound(const char*) { return kNoSound; }
std::int32_t releaseSound(std::int32_t) { return 1; }
std::int32_t releaseAllSounds() { return 1; }
std::int32_t shutdownSound() { return 1; }
