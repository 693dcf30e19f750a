// Nine looping voices with the game's rates and pans, mixed in the device callback's block size.
#include "bench/mixer_bench.h"

#include <algorithm>
#include <vector>

#include "devices/load_tables.h"
#include "devices/sound_device.h"
#include "platform/mixer.h"

namespace {

constexpr std::int32_t kDeviceRate = 48000;

// Frames the audio device asks for per callback.
constexpr std::uint32_t kCallbackFrames = 512;

// Every voice's buffer: one second at 11025 Hz of a rising ramp (a sawtooth), looped.
constexpr std::size_t kVoiceSamples = 11025;

// The voices' volume, hundredths of a decibel: a level the game's percentages give.
constexpr std::int32_t kVoiceVolume = -600;

const char* const kName = "mixer/nine_voices_one_second";

platform::Mixer mixer;

void mixOneSecond(benchmark::State& state) {
    platform::resetMixer(mixer, kDeviceRate);
    for (const SoundLoad& load : kSoundLoads) {
        std::vector<std::uint8_t> samples(kVoiceSamples);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<std::uint8_t>(i * 7);
        }
        const platform::SoundBuffer buffer = platform::addMixerBuffer(mixer, std::move(samples));
        platform::setMixerBufferFrequency(mixer, buffer, load.frequency);
        platform::setMixerBufferVolume(mixer, buffer, kVoiceVolume);
        platform::setMixerBufferPan(mixer, buffer, load.pan);
        platform::playMixerBuffer(mixer, buffer, true);
    }
    std::vector<std::int16_t> out(2 * kCallbackFrames);
    for (auto _ : state) {
        for (std::uint32_t done = 0; done < kDeviceRate; done += kCallbackFrames) {
            const std::uint32_t frames =
                std::min(kCallbackFrames, static_cast<std::uint32_t>(kDeviceRate) - done);
            platform::mixFrames(mixer, out.data(), frames);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }
}

}  // namespace

void registerMixerBenchmarks() {
    benchmark::RegisterBenchmark(kName, mixOneSecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMicrosecond);
}

void summariseMixer(const MedianCollector& results, ResultsPage& page) {
    const double ns = results.nanoseconds(kName);
    page.line("Mixing one second of nine looping voices (the game's nine rates and pans) into");
    page.line(
        "48 kHz 16-bit stereo, in blocks of 512 frames as the audio callback asks. Median of");
    page.line("5.");
    page.line("");
    page.line("- " + fixed(ns / 1e6, 3) + " ms per second of sound, " + fixed(ns / 1e7, 3) +
              " % of one core.");
    page.line("");
}
