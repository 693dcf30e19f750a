// The mixing behind the sound buffers: a fixed table of voices, each one buffer of 8-bit
// unsigned mono samples with its play state and settings, mixed into 16-bit stereo frames at
// the device rate. No device and no locking here: the audio back end wraps it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/sound_buffers.h"

namespace platform {

// Voices the mixer holds at once; a buffer beyond them cannot be created.
inline constexpr std::int32_t kMixerVoices = 128;

// The rate every buffer starts at, in Hz.
inline constexpr std::int32_t kBufferStartRate = 11025;

// One buffer and its playback. Written only through the functions below.
struct MixerVoice {
    SoundBuffer handle = kNoBuffer;  // kNoBuffer while the voice is free
    std::vector<std::uint8_t> samples;
    bool playing = false;
    bool looping = false;
    std::uint64_t position = 0;                 // in samples, 32.32 fixed point
    std::int32_t volume = 0;                    // hundredths of a decibel
    std::int32_t pan = 0;                       // hundredths of a decibel, negative toward the left
    std::int32_t frequency = kBufferStartRate;  // Hz
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
};

// The voices and the rate they are mixed at. Reset by resetMixer; the audio back end owns one.
struct Mixer {
    std::array<MixerVoice, kMixerVoices> voices;
    std::int32_t deviceRate = 48000;  // output frames per second
    std::int32_t nextSerial = 0;      // makes every handle unique, so a stale one is refused
    float masterGain = 1.0f;          // the player's volume over every voice, 0 (mute) to 1
};

// Frees every voice and sets the output rate in frames per second.
void resetMixer(Mixer& mixer, std::int32_t deviceRate);

// Takes the samples into a free voice, stopped, at 11025 Hz, full volume, centred. kNoBuffer
// when every voice is taken.
SoundBuffer addMixerBuffer(Mixer& mixer, std::vector<std::uint8_t>&& samples);

// Stops and frees the voice; hands its samples back so that they can be freed outside a lock.
// Empty for kNoBuffer and unknown buffers.
std::vector<std::uint8_t> removeMixerBuffer(Mixer& mixer, SoundBuffer buffer);

// Starts playing from the current position; false for an unknown buffer.
bool playMixerBuffer(Mixer& mixer, SoundBuffer buffer, bool looping);

// Stops playing and keeps the position.
void stopMixerBuffer(Mixer& mixer, SoundBuffer buffer);

// Moves the play position to `sample` (the end itself allowed); false past the end or unknown.
bool setMixerBufferPosition(Mixer& mixer, SoundBuffer buffer, std::uint32_t sample);

// kBufferPlaying (plus kBufferLooping while looping); 0 when stopped or unknown.
std::uint32_t mixerBufferStatus(const Mixer& mixer, SoundBuffer buffer);

// Volume in hundredths of a decibel, -10000 (silent) to 0; false outside or unknown.
bool setMixerBufferVolume(Mixer& mixer, SoundBuffer buffer, std::int32_t hundredthsOfDecibel);

// Pan in hundredths of a decibel, -10000 (left only) to 10000 (right only); false outside or
// unknown.
bool setMixerBufferPan(Mixer& mixer, SoundBuffer buffer, std::int32_t pan);

// Playback rate in Hz, 100 to 100000; false outside or unknown.
bool setMixerBufferFrequency(Mixer& mixer, SoundBuffer buffer, std::int32_t hertz);

// Sets the master gain, clamped to 0 (mute) .. 1 (every voice as it is set).
void setMixerMasterGain(Mixer& mixer, float gain);

// Mixes `frames` stereo frames (left, right interleaved) of every playing voice into `out`,
// overwriting it; sums beyond the 16-bit range are clipped. Allocates nothing.
void mixFrames(Mixer& mixer, std::int16_t* out, std::uint32_t frames);

}  // namespace platform
