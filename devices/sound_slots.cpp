// Playback over the sound table: play, stop, status, volume, pan, frequency.
#include "devices/sound_slots.h"

// Carries the game's sound calls to the platform's buffers through a table indexed by slot number.
// Play, stop and volume calls tell the observer first, then go to the route if one is set, and
// otherwise reach the mixer with the buffer bufferOf finds. Status calls are routed but not
// observed, while pan and frequency calls go straight to the mixer.
SoundSlot soundTable[kMaxSounds]{};

namespace {

const SoundCallObserver* observer = nullptr;
const SoundCallRoute* route = nullptr;

// The mixer's volume scale: each percent below 100 is 0.3 dB down.
constexpr std::int32_t kHundredthsOfDecibelPerPercent = 30;

// The slot's buffer, or kNoBuffer for a number that names no slot or an empty slot.
platform::SoundBuffer bufferOf(std::int32_t slot) {
    // Tested before the table is indexed, so neither kNoSound (-1) nor 64 reads outside
    // soundTable.
    if (slot < 0 || slot >= kMaxSounds) return platform::kNoBuffer;
    return soundTable[slot].buffer;
}

}  // namespace

void observeSoundCalls(const SoundCallObserver* newObserver) {
    // Only the pointer is kept, so the observer must outlive its use here or be replaced by null
    // first.
    observer = newObserver;
}

void routeSoundCalls(const SoundCallRoute* newRoute) {
    route = newRoute;
}

std::int32_t playSound(std::int32_t slot, std::uint32_t flags) {
    if (observer) observer->played(slot, flags);
    if (route) return route->play(slot, flags);
    const platform::SoundBuffer buffer = bufferOf(slot);
    if (buffer == platform::kNoBuffer) return 1;
    // The rewind makes a second play of a sound still running start over instead of carrying on.
    if (!platform::setSoundBufferPosition(buffer, 0)) return 0;
    return platform::playSoundBuffer(buffer, (flags & kPlayLooping) != 0) ? 1 : 0;
}

std::int32_t stopSound(std::int32_t slot) {
    if (observer) observer->stopped(slot);
    if (route) return route->stop(slot);
    const platform::SoundBuffer buffer = bufferOf(slot);
    if (buffer == platform::kNoBuffer) return 1;
    platform::stopSoundBuffer(buffer);
    platform::setSoundBufferPosition(buffer, 0);
    return 1;
}

std::int32_t soundStatus(std::int32_t slot) {
    if (route) return route->status(slot);
    const platform::SoundBuffer buffer = bufferOf(slot);
    if (buffer == platform::kNoBuffer) return kNoSoundStatus;
    return static_cast<std::int32_t>(platform::soundBufferStatus(buffer));
}

std::int32_t setSoundVolume(std::int32_t slot, std::int32_t percent) {
    if (observer) observer->volumeSet(slot, percent);
    if (route) return route->volume(slot, percent);
    const platform::SoundBuffer buffer = bufferOf(slot);
    if (buffer == platform::kNoBuffer) return 0;
    // 100 percent gives 0, 50 gives -1500 (15 dB down) and 0 gives -3000.
    const std::int32_t hundredths = (percent - 100) * kHundredthsOfDecibelPerPercent;
    return platform::setSoundBufferVolume(buffer, hundredths) ? 1 : 0;
}

std::int32_t setSoundPan(std::int32_t slot, std::int32_t pan) {
    const platform::SoundBuffer buffer = bufferOf(slot);
    if (buffer == platform::kNoBuffer) return 0;
    return platform::setSoundBufferPan(buffer, pan) ? 1 : 0;
}

std::int32_t setSoundFrequency(std::int32_t slot, std::int32_t hertz) {
    const platform::SoundBuffer buffer = bufferOf(slot);
    if (buffer == platform::kNoBuffer) return 0;
    return platform::setSoundBufferFrequency(buffer, hertz) ? 1 : 0;
}

std::int32_t stopAllSounds() {
    // Going through stopSound means the observer sees 64 stops, and a set route receives them in
    // place of the mixer.
    for (std::int32_t slot = 0; slot < kMaxSounds; ++slot) stopSound(slot);
    return 1;
}
