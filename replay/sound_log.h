// What the game did with its sounds: every play and stop of the current pass with the slot the
// game passed, and the last volume set on each slot.
#pragma once
#include <cstdint>
#include <vector>

// One play or stop call.
struct SoundCall {
    bool play;            // false: stop
    std::int32_t slot;    // as passed, kNoSound included
    std::uint32_t flags;  // play only
};

// Starts listening to the game's sound calls (observeSoundCalls), from start-up on.
void startSoundLog();

// Stops listening; calls from then on (shutdown's) are not logged.
void stopSoundLog();

// The play and stop calls since the last clearPassCalls, in order.
const std::vector<SoundCall>& passCalls();
void clearPassCalls();

// The last volume percent set on `slot`; false when none was (or the slot names none).
bool lastVolume(std::int32_t slot, std::int32_t& percent);
