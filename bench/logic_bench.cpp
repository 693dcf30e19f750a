// One undrawn frame while both cycles drive past full or empty trails. The scan of the trails
// is linear in their segments, so the time per frame is expected to grow on a straight line.
#include "bench/logic_bench.h"

#include <cmath>
#include <string>

#include "app/frame.h"
#include "app/shell_state.h"
#include "bench/sim_game.h"
#include "bench/trail_layout.h"
#include "cycles/steering.h"
#include "game/game_state.h"
#include "platform/sim/sim_platform.h"

namespace {

// Trail lengths measured (closed segments of each trail).
constexpr std::int32_t kSegmentCounts[] = {0, 100, 500, 999};

// Game time per frame: 1 ms, a frame rate the game reaches easily.
constexpr std::int64_t kTicksPerFrame = kBenchTicksPerSecond / 1000;

// Frames per lap at kCycleSpeed: the cycles are put back before the free stretch ends.
constexpr std::int64_t kFramesPerLap = static_cast<std::int64_t>(
    kLapLength / kCycleSpeed * static_cast<float>(kBenchTicksPerSecond / kTicksPerFrame));

// The budget of one undrawn frame with both trails full, nanoseconds.
constexpr double kFullTrailsBudgetNs = 5000.0;

std::string nameOf(std::int32_t segments) {
    return "logic_frame/segments:" + std::to_string(segments);
}

bool cyclesFree(std::int32_t segments) {
    for (const PlayerState& p : gameState.players) {
        if (p.crashed || p.trail.headIndex != segments) return false;
    }
    return true;
}

void logicFrame(benchmark::State& state, std::int32_t segments) {
    startBenchRound();
    layTrails(segments);
    shellState.drawing = false;
    std::int64_t frame = 0;
    for (auto _ : state) {
        sim::advanceCounter(kTicksPerFrame);
        runFrame();
        if (++frame % kFramesPerLap == 0) returnCyclesToCorners();
    }
    // One more frame after the timed ones: both cycles must still be moving.
    const float before = gameState.players[0].cycle.x + gameState.players[0].cycle.z;
    sim::advanceCounter(kTicksPerFrame);
    runFrame();
    const float after = gameState.players[0].cycle.x + gameState.players[0].cycle.z;
    shellState.drawing = true;
    if (!cyclesFree(segments)) state.SkipWithError("a cycle crashed or turned");
    if (before == after || gameState.frameDelta <= 0.0f) state.SkipWithError("cycles stood still");
}

}  // namespace

void registerLogicBenchmarks() {
    for (std::int32_t segments : kSegmentCounts) {
        benchmark::RegisterBenchmark(nameOf(segments).c_str(), logicFrame, segments)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kNanosecond);
    }
}

void summariseLogic(const MedianCollector& results, ResultsPage& page) {
    page.line("Game logic of one frame (`runFrame` with drawing off), both cycles moving, not");
    page.line("crashed, each trail holding the given number of closed segments. Median of 5.");
    page.line("");
    page.line("| segments per trail | ns per frame |");
    page.line("|---:|---:|");
    // Least squares over the measured points: time = intercept + slope x segments.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::int32_t segments : kSegmentCounts) {
        const double ns = results.nanoseconds(nameOf(segments));
        page.line("| " + std::to_string(segments) + " | " + fixed(ns, 1) + " |");
        if (ns < 0.0) continue;
        n += 1;
        sx += segments;
        sy += ns;
        sxx += static_cast<double>(segments) * segments;
        sxy += segments * ns;
    }
    page.line("");
    if (n >= 2) {
        const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        const double intercept = (sy - slope * sx) / n;
        double worst = 0;
        for (std::int32_t segments : kSegmentCounts) {
            const double ns = results.nanoseconds(nameOf(segments));
            if (ns < 0.0) continue;
            worst = std::fmax(worst, std::fabs(ns - (intercept + slope * segments)));
        }
        page.line("Growth: " + fixed(slope, 3) + " ns per segment of each trail (both trails grow");
        page.line("together), over " + fixed(intercept, 1) + " ns with empty trails; the largest");
        page.line("distance of a point from that line is " + fixed(worst, 1) + " ns.");
        page.line("");
    }
    page.budget("logic frame at 999 + 999 segments", results.nanoseconds(nameOf(999)) / 1000.0,
                kFullTrailsBudgetNs / 1000.0, "µs");
}
