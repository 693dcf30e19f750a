// The model sound device: buffers that remember their settings and play for a fixed time of
// counter ticks. Only while mixing is on (a video export) are samples mixed too, by the game's
// own mixer, each model buffer with a voice of its own.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/counter.h"
#include "platform/mixer.h"
#include "platform/pass_state.h"
#include "platform/sim/sim_platform.h"
#include "platform/sound_buffers.h"

namespace {

struct ModelBuffer {
    bool alive = false;
    double seconds = 0.0;  // how long one play lasts
    bool playing = false;
    bool looping = false;
    std::int64_t elapsedTicks = 0;
    std::uint32_t count = 0;
    std::int32_t volume = 0, pan = 0, frequency = 11025;
    platform::SoundBuffer voice = platform::kNoBuffer;  // its mixer voice while mixing
};

constexpr double kFileRate = 11025.0;

bool deviceAvailable = true;
bool deviceOpen = false;
std::vector<ModelBuffer> buffers(1);  // index 0 is kNoBuffer
std::map<std::string, double> secondsByFile;
std::vector<std::uint32_t> statusAnswers;  // recorded answers still to give, in order
std::size_t nextAnswer = 0;
// The mixer of a run that mixes its sounds: on from setSoundMixing, its voices emptied with the
// buffers.
bool mixing = false;
platform::Mixer mixer;

ModelBuffer* find(platform::SoundBuffer buffer) {
    if (buffer <= 0 || buffer >= static_cast<platform::SoundBuffer>(buffers.size())) return nullptr;
    // The pointer aims into the vector, so it must not be kept across a creation, reset or close,
    // which can move or destroy the elements.
    ModelBuffer& b = buffers[buffer];
    return b.alive ? &b : nullptr;
}

}  // namespace

namespace sim {

void resetSoundDevice(bool available) {
    deviceAvailable = available;
    deviceOpen = false;
    buffers.assign(1, ModelBuffer{});
    secondsByFile.clear();
    statusAnswers.clear();
    nextAnswer = 0;
    resetMixer(mixer, mixer.deviceRate);
}

void setSoundMixing(std::int32_t deviceRate) {
    mixing = deviceRate > 0;
    if (mixing) resetMixer(mixer, deviceRate);
}

void mixSound(std::int16_t* out, std::uint32_t frames) {
    if (mixing) {
        platform::mixFrames(mixer, out, frames);
    } else {
        std::fill(out, out + 2 * static_cast<std::size_t>(frames), std::int16_t{0});
    }
}

void setSoundStatusAnswers(const std::vector<std::uint32_t>& answers) {
    statusAnswers = answers;
    nextAnswer = 0;
}

// Read only when a buffer is created, so the length must be set beforehand; existing buffers keep
// theirs.
void setSoundSeconds(const std::string& fileName, double seconds) {
    secondsByFile[fileName] = seconds;
}

void advanceSounds(std::int64_t ticks) {
    const double frequency = static_cast<double>(platform::readCounterFrequency());
    for (ModelBuffer& b : buffers) {
        if (!b.alive || !b.playing) continue;
        b.elapsedTicks += ticks;
        // With 1000 ticks per second, a 0.5 second sound stops once 500 ticks have added up.
        // Looping buffers keep counting but never stop here.
        if (!b.looping && static_cast<double>(b.elapsedTicks) / frequency >= b.seconds) {
            b.playing = false;
        }
    }
}

}  // namespace sim

namespace platform {

bool openSoundDevice() {
    deviceOpen = deviceAvailable;
    return deviceOpen;
}

void closeSoundDevice() {
    deviceOpen = false;
    buffers.assign(1, ModelBuffer{});
    resetMixer(mixer, mixer.deviceRate);
}

SoundBuffer createSoundBuffer(std::vector<std::uint8_t>&& samples, const char* sourceName) {
    if (!deviceOpen) return kNoBuffer;
    ModelBuffer b;
    b.alive = true;
    b.count = static_cast<std::uint32_t>(samples.size());
    const auto named = secondsByFile.find(sourceName ? sourceName : "");
    b.seconds = named != secondsByFile.end() ? named->second : b.count / kFileRate;
    if (mixing) b.voice = addMixerBuffer(mixer, std::move(samples));
    buffers.push_back(b);
    return static_cast<SoundBuffer>(buffers.size() - 1);
}

void releaseSoundBuffer(SoundBuffer buffer) {
    if (ModelBuffer* b = find(buffer)) {
        removeMixerBuffer(mixer, b->voice);
        *b = ModelBuffer{};
    }
}

bool playSoundBuffer(SoundBuffer buffer, bool looping) {
    ModelBuffer* b = find(buffer);
    if (!b) return false;
    b->playing = true;
    b->looping = looping;
    playMixerBuffer(mixer, b->voice, looping);
    return true;
}

void stopSoundBuffer(SoundBuffer buffer) {
    if (ModelBuffer* b = find(buffer)) {
        b->playing = false;
        stopMixerBuffer(mixer, b->voice);
    }
}

bool setSoundBufferPosition(SoundBuffer buffer, std::uint32_t sample) {
    ModelBuffer* b = find(buffer);
    if (!b || sample > b->count) return false;
    // The model only knows the start: a rewind restarts the play time.
    if (sample == 0) b->elapsedTicks = 0;
    setMixerBufferPosition(mixer, b->voice, sample);
    return true;
}

std::uint32_t soundBufferStatus(SoundBuffer buffer) {
    // Each call uses up one recorded answer, whichever buffer is asked about, even an unknown one.
    if (nextAnswer < statusAnswers.size()) return statusAnswers[nextAnswer++];
    const ModelBuffer* b = find(buffer);
    if (!b || !b->playing) return 0;
    return kBufferPlaying | (b->looping ? kBufferLooping : 0);
}

bool setSoundBufferVolume(SoundBuffer buffer, std::int32_t hundredths) {
    ModelBuffer* b = find(buffer);
    if (!b || hundredths < -10000 || hundredths > 0) return false;
    b->volume = hundredths;
    setMixerBufferVolume(mixer, b->voice, hundredths);
    return true;
}

bool setSoundBufferPan(SoundBuffer buffer, std::int32_t pan) {
    ModelBuffer* b = find(buffer);
    if (!b || pan < -10000 || pan > 10000) return false;
    b->pan = pan;
    setMixerBufferPan(mixer, b->voice, pan);
    return true;
}

// The model device scales nothing; the mixer, when there is one, scales its voices.
void setMasterGain(float gain) {
    setMixerMasterGain(mixer, gain);
}

bool setSoundBufferFrequency(SoundBuffer buffer, std::int32_t hertz) {
    ModelBuffer* b = find(buffer);
    if (!b || hertz < 100 || hertz > 100000) return false;
    b->frequency = hertz;
    setMixerBufferFrequency(mixer, b->voice, hertz);
    return true;
}

}  // namespace platform

namespace platform {

// The scripted platform's: the model sound device's buffers and answers, and the counter.
struct PassStatePart {
    std::vector<ModelBuffer> buffers;
    std::vector<std::uint32_t> statusAnswers;
    std::size_t nextAnswer;
    std::int64_t counter;
    std::int64_t frequency;
};

std::shared_ptr<const PassStatePart> savePassStatePart() {
    return std::make_shared<const PassStatePart>(
        PassStatePart{buffers, statusAnswers, nextAnswer, readCounter(), readCounterFrequency()});
}

void restorePassStatePart(const PassStatePart& part) {
    buffers = part.buffers;
    statusAnswers = part.statusAnswers;
    nextAnswer = part.nextAnswer;
    sim::setCounter(part.counter, part.frequency);
}

}  // namespace platform
