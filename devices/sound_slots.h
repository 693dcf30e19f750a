// The sound table and the playback operations the game calls every frame. A slot number that
// names no slot (kNoSound included) and a slot without a buffer are refused: nothing plays,
// nothing is touched, and soundStatus never reports 0 for them.
#pragma once
#include <cstdint>
#include "platform/sound_buffers.h"

// The nine sound roles, in the order they are loaded. Plain enumerators: they index soundSlots.
enum SoundId : std::int32_t {
    kTurnPlayerOne,
    kCrashPlayerOne,
    kBouncePlayerOne,
    kEnginePlayerOne,
    kTurnPlayerTwo,
    kCrashPlayerTwo,
    kBouncePlayerTwo,
    kEnginePlayerTwo,
    kWinner,
};
inline constexpr std::int32_t kSoundRoleCount = 9;

// The slot number of a sound that did not load; names no slot.
inline constexpr std::int32_t kNoSound = -1;

// Slots in the sound table.
inline constexpr std::int32_t kMaxSounds = 64;

// playSound flags: once, or looping until stopped.
inline constexpr std::uint32_t kPlayOnce = 0;
inline constexpr std::uint32_t kPlayLooping = 1;

// soundStatus of a number that names no slot or a slot without a buffer.
inline constexpr std::int32_t kNoSoundStatus = -1;

struct SoundSlot {
    platform::SoundBuffer buffer;  // the static buffer, platform::kNoBuffer when empty
    std::int32_t inUse;            // 1 once a load has taken the slot
};

// The sound table. Empty at program start; loads fill it at start-up (devices/sound_device.cpp),
// shutdown empties it; in between only the buffers' playing state and settings change.
extern SoundSlot soundTable[kMaxSounds];

// Plays the slot's sound from its beginning, once (kPlayOnce) or looping (kPlayLooping).
// 1 on success or for a slot without a sound (nothing happens), 0 when the mixer refuses.
std::int32_t playSound(std::int32_t slot, std::uint32_t flags);

// Stops and rewinds the slot's sound. Always 1.
std::int32_t stopSound(std::int32_t slot);

// 0 when stopped, 1 while playing (plus 4 while looping); kNoSoundStatus for no sound.
std::int32_t soundStatus(std::int32_t slot);

// Volume in percent (0..100) of full, 30 dB down at 0. 1 when accepted, 0 otherwise.
std::int32_t setSoundVolume(std::int32_t slot, std::int32_t percent);

// Pan from -10000 (left only) through 0 (centre) to 10000 (right only). 1 when accepted.
std::int32_t setSoundPan(std::int32_t slot, std::int32_t pan);

// Playback frequency in Hz. 1 when accepted.
std::int32_t setSoundFrequency(std::int32_t slot, std::int32_t hertz);

// Stops and rewinds every slot. Always 1.
std::int32_t stopAllSounds();

// Someone who wants to see every play, stop and volume call with the slot number the game
// passed (arena-sim prints them). Null when nobody listens: the game itself sets none.
struct SoundCallObserver {
    void (*played)(std::int32_t slot, std::uint32_t flags);
    void (*stopped)(std::int32_t slot);
    void (*volumeSet)(std::int32_t slot, std::int32_t percent);
};
void observeSoundCalls(const SoundCallObserver* observer);

// Where the logic's play, stop, status and volume calls go instead of the mixer: an online
// match keeps its sounds in a model of its own, so a re-simulated step neither repeats nor loses
// one. Null (program start) sends them to the mixer. The observer still sees every call.
struct SoundCallRoute {
    std::int32_t (*play)(std::int32_t slot, std::uint32_t flags);
    std::int32_t (*stop)(std::int32_t slot);
    std::int32_t (*status)(std::int32_t slot);
    std::int32_t (*volume)(std::int32_t slot, std::int32_t percent);
};
void routeSoundCalls(const SoundCallRoute* route);
