// The game's five sounds, synthesised: a turn blip, a crash boom, a bounce, an engine loop and
// a winner jingle. Noise comes from a fixed-seed generator, so every run writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "devices/load_tables.h"
#include "tools/make-assets/assets.h"
#include "tools/make-assets/noise.h"
#include "tools/make-assets/wave_file.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kSampleSeconds = 1.0 / kWaveRate;

// Seconds to whole samples.
std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kWaveRate));
}

// Scales the signal so that its largest swing is `peak` (of full scale).
void normalise(std::vector<float>& signal, double peak) {
    float largest = 0.0f;
    for (float value : signal) largest = std::max(largest, std::fabs(value));
    if (largest == 0.0f) return;
    const auto scale = static_cast<float>(peak / largest);
    for (float& value : signal) value *= scale;
}

// A rise over `attack` seconds, then an exponential fall with time constant `decay`.
double envelope(double t, double attack, double decay) {
    const double rise = t < attack ? t / attack : 1.0;
    return rise * std::exp(-std::max(0.0, t - attack) / decay);
}

// White noise in -1..1 from the assets' seeded generator, with a fixed seed.
struct Noise {
    Random random{0x2545F491u};
    double next() { return random.nextBits() / 2147483647.5 - 1.0; }
};

// Turn: a bright chirp rising from 600 to 1100 Hz, 0.15 s.
std::vector<float> turnBlip() {
    constexpr double kSeconds = 0.15;
    std::vector<float> signal(samplesFor(kSeconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double t = i * kSampleSeconds;
        phase += kTwoPi * (600.0 + 500.0 * t / kSeconds) * kSampleSeconds;
        const double tone = std::sin(phase) + 0.3 * std::sin(3.0 * phase);
        signal[i] = static_cast<float>(tone * envelope(t, 0.004, 0.045) * (1.0 - t / kSeconds));
    }
    normalise(signal, 0.8);
    return signal;
}

// Crash: a noise burst whose brightness falls away into a rumble, over a low thump, 1.3 s.
std::vector<float> crashBoom() {
    constexpr double kSeconds = 1.3;
    std::vector<float> signal(samplesFor(kSeconds));
    Noise noise;
    double lowPassed = 0.0, rumble = 0.0, thumpPhase = 0.0;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double t = i * kSampleSeconds;
        // A one-pole low-pass whose cut-off slides from about 3 kHz down to about 300 Hz.
        const double cutoff = 300.0 + 2700.0 * std::exp(-t / 0.12);
        const double a = 1.0 - std::exp(-kTwoPi * cutoff * kSampleSeconds);
        lowPassed += a * (noise.next() - lowPassed);
        rumble += 0.02 * (lowPassed - rumble);
        thumpPhase += kTwoPi * (35.0 + 40.0 * std::exp(-t / 0.1)) * kSampleSeconds;
        const double burst = (lowPassed + 3.0 * rumble) * envelope(t, 0.002, 0.4);
        const double thump = 0.8 * std::sin(thumpPhase) * envelope(t, 0.003, 0.2);
        signal[i] = static_cast<float>((burst + thump) * (1.0 - t / kSeconds));
    }
    normalise(signal, 0.95);
    return signal;
}

// Bounce: a springy boing, a tone whose pitch wobbles and settles as it dies away, 0.4 s.
std::vector<float> bounceBoing() {
    constexpr double kSeconds = 0.4;
    std::vector<float> signal(samplesFor(kSeconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double t = i * kSampleSeconds;
        const double wobble = 0.3 * std::sin(kTwoPi * 14.0 * t) * std::exp(-t / 0.15);
        phase += kTwoPi * 280.0 * (1.0 + wobble) * (1.0 - 0.35 * t / kSeconds) * kSampleSeconds;
        const double tone =
            std::sin(phase) + 0.35 * std::sin(2.0 * phase) + 0.1 * std::sin(3.0 * phase);
        signal[i] = static_cast<float>(tone * envelope(t, 0.003, 0.12) * (1.0 - t / kSeconds));
    }
    normalise(signal, 0.9);
    return signal;
}

// Engine: a buzzing hum of 110 Hz with its overtones and a 22 Hz throb, 1 s. Every component
// is a whole number of hertz, so a whole number of periods fits the second and the loop's
// ends meet without a click.
std::vector<float> engineHum() {
    constexpr std::size_t kLoopSamples = kWaveRate;  // one second
    constexpr double kBase = 110.0;                  // Hz
    constexpr double kThrob = 22.0;                  // Hz
    constexpr double kRumble = 55.0;                 // Hz
    std::vector<float> signal(kLoopSamples);
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double t = static_cast<double>(i) / kWaveRate;
        double buzz = 0.0;
        for (int harmonic = 1; harmonic <= 8; ++harmonic) {
            buzz += std::sin(kTwoPi * kBase * harmonic * t + 0.7 * harmonic) / harmonic;
        }
        const double rumble = 0.5 * std::sin(kTwoPi * kRumble * t);
        const double throb = 1.0 + 0.3 * std::sin(kTwoPi * kThrob * t);
        signal[i] = static_cast<float>((buzz + rumble) * throb);
    }
    normalise(signal, 0.7);
    return signal;
}

// Winner: a rising fanfare of five short notes and a long held top note, 2.4 s.
std::vector<float> winnerJingle() {
    struct Note {
        double hertz;
        double seconds;
    };
    constexpr Note kNotes[] = {
        {392.00, 0.15}, {523.25, 0.15}, {659.26, 0.15},  {783.99, 0.3},
        {659.26, 0.15}, {783.99, 0.15}, {1046.50, 1.35},
    };
    std::vector<float> signal;
    for (const Note& note : kNotes) {
        const std::size_t count = samplesFor(note.seconds);
        double phase = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            const double t = i * kSampleSeconds;
            // The long last note gets a vibrato that grows in.
            const double vibrato = note.seconds > 1.0
                                       ? 0.006 * std::min(1.0, t / 0.4) * std::sin(kTwoPi * 5.5 * t)
                                       : 0.0;
            phase += kTwoPi * note.hertz * (1.0 + vibrato) * kSampleSeconds;
            const double tone =
                std::sin(phase) + 0.5 * std::sin(2.0 * phase) + 0.25 * std::sin(3.0 * phase);
            const double release = std::min(1.0, (note.seconds - t) / 0.03);
            const double level = 0.6 + 0.4 * std::exp(-t / 0.05);
            signal.push_back(static_cast<float>(tone * level * std::min(1.0, t / 0.005) * release *
                                                (note.seconds > 1.0 ? std::exp(-t / 0.8) : 1.0)));
        }
    }
    normalise(signal, 0.85);
    return signal;
}

}  // namespace

bool writeSounds(const std::string& folder) {
    // Each file by the first role that plays it; player 2's rows share player 1's files.
    struct Sound {
        SoundId role;
        std::vector<float> (*make)();
    };
    constexpr Sound kSounds[] = {
        {kTurnPlayerOne, turnBlip},      {kCrashPlayerOne, crashBoom},
        {kBouncePlayerOne, bounceBoing}, {kEnginePlayerOne, engineHum},
        {kWinner, winnerJingle},
    };
    for (const Sound& sound : kSounds) {
        const std::string path = folder + "/" + kSoundLoads[sound.role].fileName;
        if (!writeWaveFile(path, sound.make())) return false;
    }
    return true;
}
