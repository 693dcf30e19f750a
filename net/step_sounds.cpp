// The match's sound model and its mixer.
#include "net/step_sounds.h"

#include "game/game_state.h"
#include "game/match_clock.h"
#include "platform/sound_buffers.h"

StepSounds stepSounds{};

namespace {

// What the mixer was last made to do for each role. Reset by startStepSounds; written only by
// playStepSounds. Not part of a snapshot: it is this machine's loudspeaker, not the match.
struct HeardSound {
    std::int64_t startStep;  // the play the mixer was started for, -1 none
    bool playing;            // started and not stopped by us (it may have ended by itself)
    std::int32_t volume;     // percent last set, kVolumeUnset before
};
constexpr std::int32_t kVolumeUnset = -1;
HeardSound heard[kSoundRoleCount];

// The match's constants: single play lengths in steps and the mixer's slots, by role. Set by
// startStepSounds.
std::int32_t lengths[kSoundRoleCount];
std::int32_t mixerSlots[kSoundRoleCount];
std::int32_t savedLogicSlots[kSoundRoleCount];

bool isRole(std::int32_t slot) {
    return slot >= 0 && slot < kSoundRoleCount;
}

// Whether role r sounds at step `now`: a loop until stopped, a single play for its length.
bool sounding(std::int32_t role, std::int64_t now) {
    const StepSound& sound = stepSounds.roles[role];
    if (!sound.playing) return false;
    return sound.looping || now - sound.startStep < lengths[role];
}

std::int32_t play(std::int32_t slot, std::uint32_t flags) {
    if (!isRole(slot)) return 1;
    StepSound& sound = stepSounds.roles[slot];
    sound.playing = true;
    sound.looping = (flags & kPlayLooping) != 0;
    sound.startStep = matchClock.step;
    return 1;
}

std::int32_t stop(std::int32_t slot) {
    if (isRole(slot)) stepSounds.roles[slot].playing = false;
    return 1;
}

std::int32_t status(std::int32_t slot) {
    if (!isRole(slot)) return kNoSoundStatus;
    if (!sounding(slot, matchClock.step)) return 0;
    const bool looping = stepSounds.roles[slot].looping;
    return static_cast<std::int32_t>(platform::kBufferPlaying |
                                     (looping ? platform::kBufferLooping : 0));
}

std::int32_t volume(std::int32_t slot, std::int32_t percent) {
    if (!isRole(slot)) return 0;
    stepSounds.roles[slot].volume = percent;
    return 1;
}

constexpr SoundCallRoute kModelRoute = {play, stop, status, volume};

}  // namespace

void startStepSounds(const std::int32_t (&lengthSteps)[kSoundRoleCount],
                     const std::int32_t (&slots)[kSoundRoleCount]) {
    routeSoundCalls(nullptr);
    stopAllSounds();
    for (std::int32_t role = 0; role < kSoundRoleCount; ++role) {
        lengths[role] = lengthSteps[role];
        mixerSlots[role] = slots[role];
        savedLogicSlots[role] = gameState.soundSlots[role];
        gameState.soundSlots[role] = role;
        stepSounds.roles[role] = {false, false, -1, kVolumeUnset};
        heard[role] = {-1, false, kVolumeUnset};
    }
    routeSoundCalls(&kModelRoute);
}

void stopStepSounds() {
    routeSoundCalls(nullptr);
    for (std::int32_t role = 0; role < kSoundRoleCount; ++role) {
        gameState.soundSlots[role] = savedLogicSlots[role];
    }
}

void playStepSounds(std::int64_t now) {
    // The mixer is reached with the logic's route off, so these calls are the mixer's own.
    routeSoundCalls(nullptr);
    for (std::int32_t role = 0; role < kSoundRoleCount; ++role) {
        const StepSound& sound = stepSounds.roles[role];
        HeardSound& ear = heard[role];
        const std::int32_t slot = mixerSlots[role];
        const bool samePlay = ear.startStep == sound.startStep;
        // Stopped by the logic, or a play a correction replaced or took away.
        if (ear.playing && (!samePlay || !sound.playing)) {
            stopSound(slot);
            ear.playing = false;
        }
        if (!samePlay && sounding(role, now)) {
            playSound(slot, sound.looping ? kPlayLooping : kPlayOnce);
            ear.playing = true;
        }
        ear.startStep = sound.startStep;
        if (sound.volume != kVolumeUnset && sound.volume != ear.volume) {
            setSoundVolume(slot, sound.volume);
            ear.volume = sound.volume;
        }
    }
    routeSoundCalls(&kModelRoute);
}

std::int32_t soundLengthSteps(std::uint32_t samples, std::int32_t hertz) {
    if (hertz <= 0) return 0;
    const std::int64_t scaled = static_cast<std::int64_t>(samples) * kStepsPerSecond;
    return static_cast<std::int32_t>((scaled + hertz - 1) / hertz);
}
