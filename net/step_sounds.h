// The sounds of an online match as its logic sees them: each role's play state kept by step
// number, so a snapshot holds it and a re-simulated step reads the same statuses; and the
// bringing of the mixer into line with it once per drawn frame, so that a sound starts once,
// when its step is first simulated, and one that a correction took away is stopped.
#pragma once
#include <cstdint>

#include "devices/sound_slots.h"

// Role r's sound as the match's logic left it. In the match the logic's slot numbers are the
// roles themselves (gameState.soundSlots[r] == r).
struct StepSound {
    bool playing;            // played and not stopped since; a single play ends by itself
    bool looping;            // the last play was looping
    std::int64_t startStep;  // the step of the last play, -1 before any
    std::int32_t volume;     // percent, as last set
};

struct StepSounds {
    StepSound roles[kSoundRoleCount];
};

// The match's sounds. Reset by startStepSounds; written by the logic's sound calls during the
// match's steps and by restoring a snapshot; read by playStepSounds.
extern StepSounds stepSounds;

// Starts the model: every role stopped, each single play of role r lasting lengthSteps[r] steps.
// Diverts the logic's sound calls into the model, silences the mixer and points the logic's
// slots at the roles; mixerSlots[r] is where role r really plays (kNoSound: nowhere).
void startStepSounds(const std::int32_t (&lengthSteps)[kSoundRoleCount],
                     const std::int32_t (&mixerSlots)[kSoundRoleCount]);

// Ends the model: the logic's calls reach the mixer again and the logic's slots are the mixer's.
void stopStepSounds();

// Brings the mixer into line with the model at step `now` (the next step to simulate): a play
// not yet heard starts, a heard one the model no longer has stops, changed volumes are set.
void playStepSounds(std::int64_t now);

// How many steps a single play lasts of a sound of `samples` samples at `hertz`, rounded up.
std::int32_t soundLengthSteps(std::uint32_t samples, std::int32_t hertz);
