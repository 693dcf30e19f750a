// The longest rollback at full trails.
#include "bench/rollback_bench.h"

#include "app/frame.h"
#include "bench/sim_game.h"
#include "bench/trail_layout.h"
#include "game/game_state.h"
#include "net/rollback.h"
#include "net/step_sounds.h"

namespace {

constexpr const char* kName = "rollback/window:full_trails";

// Every closed segment a trail can hold.
constexpr std::int32_t kFullTrail = kTrailCapacity - 1;

// The budget of the longest correction, milliseconds: well inside one frame.
constexpr double kLongestRollbackBudgetMs = 2.0;

// Single play lengths of the nine roles in steps (any will do: nothing here waits for a sound).
constexpr std::int32_t kLengths[kSoundRoleCount] = {12, 90, 30, 60, 12, 90, 30, 60, 240};

// The session, and a copy of it with the window full of predictions, set once per run of the
// benchmark and restored before each correction. Too big for a stack frame.
RollbackSession session;
RollbackSession predicted;
Snapshot predictedLive;

void longestRollback(benchmark::State& state) {
    startBenchRound();
    layTrails(kFullTrail);
    std::int32_t mixerSlots[kSoundRoleCount];
    for (std::int32_t role = 0; role < kSoundRoleCount; ++role) {
        mixerSlots[role] = gameState.soundSlots[role];
    }
    startStepSounds(kLengths, mixerSlots);
    startRollback(session, 0, nullptr);
    const StepInput idle{};
    for (std::int64_t step = 0; step < kPredictionWindow; ++step) addInput(session, 0, step, idle);
    advanceRollback(session, kPredictionWindow, runStep);
    predicted = session;
    saveSnapshot(predictedLive);
    // The other player's first input, arriving last: it looked about, the prediction did not.
    StepInput late{};
    late.command.lookYaw = 1.0f;
    std::int64_t rerun = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session = predicted;
        restoreSnapshot(predictedLive);
        addInput(session, 1, 0, late);
        state.ResumeTiming();
        rerun = advanceRollback(session, kPredictionWindow, runStep).rerun;
    }
    const bool free = !gameState.players[0].crashed && !gameState.players[1].crashed &&
                      gameState.players[0].trail.headIndex == kFullTrail;
    stopStepSounds();
    stopRollback();
    if (rerun != kPredictionWindow) state.SkipWithError("the correction did not run the window");
    if (!free) state.SkipWithError("a cycle crashed or turned");
}

}  // namespace

void registerRollbackBenchmarks() {
    benchmark::RegisterBenchmark(kName, longestRollback)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMicrosecond);
}

void summariseRollback(const MedianCollector& results, ResultsPage& page) {
    page.line("An online match's longest correction: the snapshot before the oldest of " +
              std::to_string(kPredictionWindow) + " predicted");
    page.line("steps restored and all of them run again, both trails holding " +
              std::to_string(kFullTrail) + " closed segments. Median of 5.");
    page.line("");
    page.budget("longest rollback at full trails", results.nanoseconds(kName) / 1.0e6,
                kLongestRollbackBudgetMs, "ms");
}
