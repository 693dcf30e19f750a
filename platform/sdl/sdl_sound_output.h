// What the SDL platform's other parts ask of the sound device: holding its output.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/sound_buffers.h"

namespace platform::sdl {

// Holds (true) or resumes (false) the device's output; the voices keep their places. Nothing
// when no device is open.
void holdSoundOutput(bool hold);

// What a voice plays, for a snapshot of a watched replay; its samples are not part of it.
struct VoiceSettings {
    SoundBuffer handle;
    bool playing, looping;
    std::uint64_t position;
    std::int32_t volume, pan, frequency;
    float gainLeft, gainRight;
};

// Every voice's settings as they stand.
std::vector<VoiceSettings> saveSoundVoices();

// Gives the voices still holding the same buffers their saved settings.
void restoreSoundVoices(const std::vector<VoiceSettings>& voices);

}  // namespace platform::sdl
