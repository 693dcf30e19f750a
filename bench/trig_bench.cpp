// The eight angles of one logic frame, both players: a heading (a whole number of right angles)
// and half the pitch, yaw and roll. Pitch and yaw sweep a few turns, as a player looking around
// gives them; roll stays 0 as in the game.
#include "bench/trig_bench.h"

#include <cmath>

#include "game/exact_trig.h"
#include "game/world.h"

namespace {

// Frames measured per iteration, each with new pitches and yaws.
constexpr int kFrames = 1024;

// Sine-and-cosine pairs per frame: four per player.
constexpr int kPairsPerFrame = 8;

// The budget of the pairs' extra time per frame over the C library's, nanoseconds: a tenth of a
// microsecond per player update, far below a frame's 1 ms at 1000 frames per second.
constexpr double kExtraPerFrameBudgetNs = 500.0;

const char* const kExactName = "trig/frame_pairs/exact";
const char* const kLibraryName = "trig/frame_pairs/library";

// One frame's eight angles, radians.
struct FrameAngles {
    double angles[kPairsPerFrame];
};

FrameAngles frames[kFrames];

void fillFrames() {
    for (int f = 0; f < kFrames; ++f) {
        for (int player = 0; player < 2; ++player) {
            double* a = frames[f].angles + 4 * player;
            const float heading = 90.0f * static_cast<float>((f * 7 + player) % 41 - 20);
            a[0] = heading * kRadiansPerDegree;
            a[1] = static_cast<float>(std::fmod(f * 0.0123 + player, 1.5) - 0.75) / 2.0;
            a[2] = static_cast<float>(f * 0.0371 - 19.0 + player) / 2.0;
            a[3] = 0.0f / 2.0;
        }
    }
}

void exactPairs(benchmark::State& state) {
    fillFrames();
    for (auto _ : state) {
        double sum = 0;
        for (const FrameAngles& frame : frames) {
            for (double angle : frame.angles) {
                const SineCosine v = exactSinCos(angle);
                sum += v.sine + v.cosine;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

void libraryPairs(benchmark::State& state) {
    fillFrames();
    for (auto _ : state) {
        double sum = 0;
        for (const FrameAngles& frame : frames) {
            for (double angle : frame.angles) sum += std::sin(angle) + std::cos(angle);
        }
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

void registerTrigBenchmarks() {
    struct TrigBenchmark {
        const char* name;
        void (*run)(benchmark::State&);
    };
    for (const TrigBenchmark& b :
         {TrigBenchmark{kExactName, exactPairs}, {kLibraryName, libraryPairs}}) {
        benchmark::RegisterBenchmark(b.name, b.run)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
    }
}

void summariseTrig(const MedianCollector& results, ResultsPage& page) {
    const double exact = results.nanoseconds(kExactName) / kFrames;
    const double library = results.nanoseconds(kLibraryName) / kFrames;
    page.line("The eight sine-and-cosine pairs of one logic frame (each player's heading and half");
    page.line("its pitch, yaw and roll; pitch and yaw sweeping), 1024 frames. Median of 5.");
    page.line("");
    page.line("| | ns per frame | ns per pair |");
    page.line("|---|---:|---:|");
    page.line("| `exactSinCos` | " + fixed(exact, 1) + " | " + fixed(exact / kPairsPerFrame, 1) +
              " |");
    page.line("| C library `sin` + `cos` | " + fixed(library, 1) + " | " +
              fixed(library / kPairsPerFrame, 1) + " |");
    page.line("");
    page.budget("extra time of the frame's pairs over the C library's", exact - library,
                kExtraPerFrameBudgetNs, "ns");
}
