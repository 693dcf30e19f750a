// The seek benchmarks on a recorded ten-minute match of arena-net's scripted players.
#include "bench/seek_bench.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/frame.h"
#include "arena-net/input_script.h"
#include "net/logic_fingerprint.h"
#include "net/online_session.h"
#include "replay/online_replay.h"
#include "replay/online_replay_play.h"
#include "replay/online_replay_seek.h"

namespace {

constexpr const char* kLookThrough = "seek/online:look_through";
constexpr const char* kAnySeek = "seek/online:longest_rerun";

// Ten minutes of play.
constexpr std::int64_t kReplaySteps = 10 * 60 * kStepsPerSecond;

// The budget of any seek, milliseconds.
constexpr double kSeekBudgetMs = 300.0;

// The scripted players play on, pausing once for a while.
constexpr InputScript kScript = {-1, 30000, -1};

// The replay's file, written by registerSeekBenchmarks; the kept states' bytes after the whole
// replay was looked through, measured by the look-through.
std::string replayPath;
std::size_t keptBytes = 0;

void writeReplay() {
    replayPath = (std::filesystem::temp_directory_path() /
                  ("seek-bench-" + std::to_string(::getpid()) + ".jsonl"))
                     .string();
    const OnlineReplayHeader header = {
        0, {10, false}, {12, 90, 30, 60, 12, 90, 30, 60, 240}, logicFingerprint(), "bench"};
    if (!startOnlineRecording(header, replayPath)) return;
    const auto after = std::make_unique<Snapshot>();
    for (std::int64_t step = 0; step < kReplaySteps; ++step) {
        for (int p = 0; p < 2; ++p) {
            onlineSession.rollback.inputs[p][step % kInputSlots] = scriptedInput(kScript, p, step);
        }
        recordOnlineStep(step, *after);
    }
    stopOnlineRecording("The match was left.");
}

// Opens the replay and starts its match and its seeking, as the watching does. False when it
// cannot be opened.
bool startWatching() {
    std::string said;
    if (!openOnlineReplay(replayPath, said)) return false;
    startOnlineReplayMatch();
    startOnlineSeeking();
    return true;
}

void stopWatching() {
    stopOnlineSeeking();
    closeOnlineReplay();
}

// What the watching does as it begins: the whole replay looked through, a state kept every
// kKeptStateSteps; the same as a seek to the end before anything was looked through.
void lookThrough(benchmark::State& state) {
    std::int64_t landed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!startWatching()) {
            state.SkipWithError("the replay cannot be opened");
            break;
        }
        state.ResumeTiming();
        scanOnlineReplay(kReplaySteps + 1, runStep);
        state.PauseTiming();
        landed = onlineStepsScanned();
        keptBytes = onlineKeptStateBytes();
        stopWatching();
        state.ResumeTiming();
    }
    if (landed != kReplaySteps) state.SkipWithError("the scan did not reach the end");
}

// Once looked through, the seeks that run the most steps again: each to the step just before a
// kept state, all over the replay, back and forth.
void longestRerun(benchmark::State& state) {
    if (!startWatching()) {
        state.SkipWithError("the replay cannot be opened");
        return;
    }
    seekOnlineReplay(kReplaySteps, runStep);
    const std::int64_t kept = kReplaySteps / kKeptStateSteps;
    std::int64_t n = 0;
    bool landedRight = true;
    for (auto _ : state) {
        // A stride through the kept states that visits them out of order.
        const std::int64_t k = (n * 37) % kept + 1;
        const std::int64_t target = k * kKeptStateSteps - 1;
        landedRight = landedRight && seekOnlineReplay(target, runStep) == target;
        ++n;
    }
    stopWatching();
    if (!landedRight) state.SkipWithError("a seek did not land where asked");
}

}  // namespace

void registerSeekBenchmarks() {
    writeReplay();
    benchmark::RegisterBenchmark(kLookThrough, lookThrough)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(kAnySeek, longestRerun)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

void summariseSeeking(const MedianCollector& results, ResultsPage& page) {
    std::filesystem::remove(replayPath);
    page.line("A recorded online match of " + std::to_string(kReplaySteps / kStepsPerSecond / 60) +
              " minutes (arena-net's scripted players), its state kept every " +
              std::to_string(kKeptStateSteps) + " steps.");
    page.line("The watching looks the whole replay through as it begins; then the seek that");
    page.line("runs the most steps again is one to the step before a kept state (" +
              std::to_string(kKeptStateSteps - 1) + " steps). Median of 5.");
    page.line("");
    page.line("- Kept states after the whole replay: " + fixed(keptBytes / 1048576.0, 1) +
              " MiB (" + std::to_string(keptBytes / (kReplaySteps / kKeptStateSteps + 2)) +
              " bytes each)");
    page.line("- Looking the replay through as the watching begins: " +
              fixed(results.nanoseconds(kLookThrough) / 1.0e6, 1) + " ms");
    page.budget("seek anywhere in a 10-minute replay", results.nanoseconds(kAnySeek) / 1.0e6,
                kSeekBudgetMs, "ms");
}
