// A pass of play as the recorder sees it: the counter's advance (never the same twice), mouse
// motion with a button held, two keys down and the engine's status answer, written to a real
// file by the recorder's thread.
#include "bench/recording_bench.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/replay_recorder.h"

namespace {

const char* const kName = "recording/one_pass_of_play";

// What recording may add to a frame: a hundredth of a frame at 60 Hz, nanoseconds.
constexpr double kBudgetNanoseconds = 1e9 / 60.0 / 100.0;

// Counter ticks a pass advances by, about 4 ms of a 1 GHz counter; varied a little each pass.
constexpr std::int64_t kPassTicks = 4000000;

// The engine's answer: playing and looping.
constexpr std::uint32_t kLooping = 5;

void recordPasses(benchmark::State& state) {
    const std::string path = "/tmp/arena-bench-replay-" + std::to_string(getpid()) + ".jsonl";
    if (!platform::startRecording(path)) {
        state.SkipWithError("cannot make the replay file");
        return;
    }
    platform::recordCounterStart(0, 1000000000);
    std::uint8_t keys[256] = {};
    keys[0x11] = keys[0x1E] = 0x80;
    platform::MouseReading mouse{3, -1, 0, {0x80, 0, 0, 0}};
    std::int64_t pass = 0;
    for (auto _ : state) {
        platform::recordPassStart(kPassTicks + pass % 1000);
        platform::recordKeyboard(keys);
        mouse.dx = static_cast<std::int32_t>(pass % 7) - 3;
        platform::recordMouse(mouse);
        platform::recordSoundStatus(kLooping);
        ++pass;
    }
    platform::stopRecording();
    std::remove(path.c_str());
}

}  // namespace

void registerRecordingBenchmarks() {
    benchmark::RegisterBenchmark(kName, recordPasses)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kNanosecond);
}

void summariseRecording(const MedianCollector& results, ResultsPage& page) {
    const double ns = results.nanoseconds(kName);
    page.line("Recording one pass of play into a replay (the counter's advance, mouse motion, two");
    page.line("keys, the engine's status answer), the file written by the recorder's thread.");
    page.line("Median of 5.");
    page.line("");
    page.budget("recording one pass", ns / 1000.0, kBudgetNanoseconds / 1000.0, "µs");
    page.line("");
}
