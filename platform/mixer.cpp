// The mixing behind the sound buffers: voices resampled to the device rate with linear
// interpolation, weighted by volume and pan, summed and clipped into 16-bit stereo frames.
#include "platform/mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

constexpr std::int32_t kSilentHundredths = -10000;
constexpr std::int32_t kFullHundredths = 0;
constexpr std::int32_t kPanLimit = 10000;
constexpr std::int32_t kLowestHertz = 100;
constexpr std::int32_t kHighestHertz = 100000;

// Hundredths of a decibel per tenfold of amplitude: gain = 10^(v / 2000).
constexpr double kHundredthsPerDecade = 2000.0;

// Positions carry 32 bits of fraction.
constexpr int kFractionBits = 32;
constexpr double kFractionScale = 4294967296.0;  // 2^32

// An 8-bit unsigned sample is centred on 128; one step is 256 of the 16-bit output.
constexpr float kSampleCentre = 128.0f;
constexpr float kSampleToOutput = 256.0f;
constexpr float kOutputLowest = -32768.0f;
constexpr float kOutputHighest = 32767.0f;

// Frames summed at a time in a fixed accumulator on the stack.
constexpr std::uint32_t kChunkFrames = 256;

MixerVoice* findVoice(Mixer& mixer, SoundBuffer buffer) {
    if (buffer <= kNoBuffer) return nullptr;
    MixerVoice& voice = mixer.voices[static_cast<std::size_t>((buffer - 1) % kMixerVoices)];
    return voice.handle == buffer ? &voice : nullptr;
}

const MixerVoice* findVoice(const Mixer& mixer, SoundBuffer buffer) {
    return findVoice(const_cast<Mixer&>(mixer), buffer);
}

// The bottom of the scale is silence, not 100 dB down: deliberate, so a sound panned fully to
// one side leaves the other side exactly quiet.
float gainOf(std::int32_t hundredthsOfDecibel) {
    if (hundredthsOfDecibel <= kSilentHundredths) return 0.0f;
    return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / kHundredthsPerDecade));
}

void updateGains(MixerVoice& voice) {
    const float gain = gainOf(voice.volume);
    voice.gainLeft = gain * gainOf(voice.pan > 0 ? -voice.pan : 0);
    voice.gainRight = gain * gainOf(voice.pan < 0 ? voice.pan : 0);
}

// At or past the end `end` (fixed point): a loop wraps around, a voice played once stops and
// rewinds, so that playing it again needs no rewind of its own. False when it stopped.
bool wrapAtEnd(MixerVoice& voice, std::uint64_t end) {
    if (voice.position < end) return true;
    if (voice.looping) {
        voice.position %= end;
        return true;
    }
    voice.playing = false;
    voice.position = 0;
    return false;
}

// Adds `frames` frames of one playing voice into the accumulator.
void mixVoice(MixerVoice& voice, std::int32_t deviceRate, float* sums, std::uint32_t frames) {
    const std::uint64_t count = voice.samples.size();
    if (count == 0) {
        voice.playing = false;
        return;
    }
    const std::uint64_t end = count << kFractionBits;
    const std::uint64_t step =
        (static_cast<std::uint64_t>(voice.frequency) << kFractionBits) / deviceRate;
    const std::uint8_t* samples = voice.samples.data();
    if (!wrapAtEnd(voice, end)) return;  // played from its very end
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        const std::uint64_t index = voice.position >> kFractionBits;
        const float fraction =
            static_cast<float>(voice.position & 0xFFFFFFFFu) / static_cast<float>(kFractionScale);
        const float here = samples[index];
        // A loop interpolates into its first sample, so the seam sounds like any other step.
        const float next = index + 1 < count ? samples[index + 1]
                           : voice.looping   ? samples[0]
                                             : here;
        const float value = (here + (next - here) * fraction - kSampleCentre) * kSampleToOutput;
        sums[2 * frame] += value * voice.gainLeft;
        sums[2 * frame + 1] += value * voice.gainRight;
        voice.position += step;
        if (!wrapAtEnd(voice, end)) return;
    }
}

}  // namespace

void resetMixer(Mixer& mixer, std::int32_t deviceRate) {
    for (MixerVoice& voice : mixer.voices) voice = MixerVoice{};
    mixer.deviceRate = deviceRate;
}

SoundBuffer addMixerBuffer(Mixer& mixer, std::vector<std::uint8_t>&& samples) {
    for (std::int32_t index = 0; index < kMixerVoices; ++index) {
        MixerVoice& voice = mixer.voices[static_cast<std::size_t>(index)];
        if (voice.handle != kNoBuffer) continue;
        // Handles run index + 1 + a multiple of the voice count, never 0, never reused soon.
        mixer.nextSerial = (mixer.nextSerial + 1) % (INT32_MAX / kMixerVoices - 1);
        voice = MixerVoice{};
        voice.handle = mixer.nextSerial * kMixerVoices + index + 1;
        voice.samples = std::move(samples);
        return voice.handle;
    }
    return kNoBuffer;
}

std::vector<std::uint8_t> removeMixerBuffer(Mixer& mixer, SoundBuffer buffer) {
    MixerVoice* voice = findVoice(mixer, buffer);
    if (!voice) return {};
    std::vector<std::uint8_t> samples = std::move(voice->samples);
    *voice = MixerVoice{};
    return samples;
}

bool playMixerBuffer(Mixer& mixer, SoundBuffer buffer, bool looping) {
    MixerVoice* voice = findVoice(mixer, buffer);
    if (!voice) return false;
    voice->playing = true;
    voice->looping = looping;
    return true;
}

void stopMixerBuffer(Mixer& mixer, SoundBuffer buffer) {
    if (MixerVoice* voice = findVoice(mixer, buffer)) voice->playing = false;
}

bool setMixerBufferPosition(Mixer& mixer, SoundBuffer buffer, std::uint32_t sample) {
    MixerVoice* voice = findVoice(mixer, buffer);
    if (!voice || sample > voice->samples.size()) return false;
    voice->position = static_cast<std::uint64_t>(sample) << kFractionBits;
    return true;
}

std::uint32_t mixerBufferStatus(const Mixer& mixer, SoundBuffer buffer) {
    const MixerVoice* voice = findVoice(mixer, buffer);
    if (!voice || !voice->playing) return 0;
    return kBufferPlaying | (voice->looping ? kBufferLooping : 0);
}

bool setMixerBufferVolume(Mixer& mixer, SoundBuffer buffer, std::int32_t hundredthsOfDecibel) {
    MixerVoice* voice = findVoice(mixer, buffer);
    if (!voice || hundredthsOfDecibel < kSilentHundredths || hundredthsOfDecibel > kFullHundredths)
        return false;
    voice->volume = hundredthsOfDecibel;
    updateGains(*voice);
    return true;
}

bool setMixerBufferPan(Mixer& mixer, SoundBuffer buffer, std::int32_t pan) {
    MixerVoice* voice = findVoice(mixer, buffer);
    if (!voice || pan < -kPanLimit || pan > kPanLimit) return false;
    voice->pan = pan;
    updateGains(*voice);
    return true;
}

bool setMixerBufferFrequency(Mixer& mixer, SoundBuffer buffer, std::int32_t hertz) {
    MixerVoice* voice = findVoice(mixer, buffer);
    if (!voice || hertz < kLowestHertz || hertz > kHighestHertz) return false;
    voice->frequency = hertz;
    return true;
}

void setMixerMasterGain(Mixer& mixer, float gain) {
    mixer.masterGain = std::clamp(gain, 0.0f, 1.0f);
}

void mixFrames(Mixer& mixer, std::int16_t* out, std::uint32_t frames) {
    float sums[2 * kChunkFrames];
    while (frames > 0) {
        const std::uint32_t chunk = std::min(frames, kChunkFrames);
        std::fill(sums, sums + 2 * chunk, 0.0f);
        for (MixerVoice& voice : mixer.voices) {
            if (voice.handle != kNoBuffer && voice.playing) {
                mixVoice(voice, mixer.deviceRate, sums, chunk);
            }
        }
        for (std::uint32_t i = 0; i < 2 * chunk; ++i) {
            out[i] = static_cast<std::int16_t>(
                std::lrint(std::clamp(sums[i] * mixer.masterGain, kOutputLowest, kOutputHighest)));
        }
        out += 2 * chunk;
        frames -= chunk;
    }
}

}  // namespace platform
