// arena-computer-bench: what a computer player's decision costs in a frame with both trails full
// (999 + 999 segments): the game's own frames on the scripted platform, both seats computer, the
// decision of player 1's seat timed in each of 10,000 frames, with the heap allocations of those
// frames counted; and the dearest decision there is, Hard's forced turn, timed alone.
// Writes Markdown (--results=FILE) and exits non-zero when a budget is missed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "app/drivers.h"
#include "app/frame.h"
#include "app/seats.h"
#include "bench/alloc_counter.h"
#include "bench/bench_results.h"
#include "bench/sim_game.h"
#include "bench/trail_layout.h"
#include "computer/computer_seat.h"
#include "computer/planner.h"
#include "game/game_state.h"
#include "platform/sim/sim_platform.h"
#include "tools/arena-duel/duel.h"

namespace {

constexpr int kWarmUpFrames = 200;
constexpr int kTimedFrames = 10000;

// Game time per frame: 10 ms, the quickest frame of the tournament. One lap of the trail
// layout's free road takes a second; the cycles are then put back at their corners.
constexpr std::int64_t kTicksPerFrame = 10000;
constexpr int kFramesPerLap = 100;

// Hard's median and worst decision must stay under these, microseconds.
constexpr double kMedianBudgetUs = 200.0;
constexpr double kWorstBudgetUs = 1000.0;

constexpr int kExitBudgetMissed = 1;
constexpr int kExitCannotRun = 2;

// The timed calls' durations, nanoseconds, on the wall clock and in the thread's own processor
// time (which leaves out the time the scheduler gave other work); room reserved before the timing
// starts.
std::vector<double> samples;
std::vector<double> cpuSamples;

double threadCpuNs() {
    timespec t = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

double nowNs() {
    return std::chrono::duration<double, std::nano>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Player 1's seat: the computer's own command source, timed.
PlayerCommand timedComputer(int player) {
    const double start = nowNs();
    const double cpuStart = threadCpuNs();
    const PlayerCommand command = computerCommand(player);
    cpuSamples.push_back(threadCpuNs() - cpuStart);
    samples.push_back(nowNs() - start);
    return command;
}

struct Spread {
    double medianUs;
    double worstUs;
};

Spread spreadOf(std::vector<double> ns) {
    std::sort(ns.begin(), ns.end());
    return {ns[ns.size() / 2] / 1000.0, ns.back() / 1000.0};
}

// Frames of the game with both seats at `driver` and full trails; player 1's decisions timed.
// False when a cycle crashed or a trail lost a segment, which would leave less to look at.
bool rideFullTrails(Driver driver, std::int64_t& allocations) {
    chooseDriver(0, driver);
    chooseDriver(1, driver);
    setSeatSource(0, timedComputer);
    startBenchRound();
    layTrails(kTrailCapacity - 1);
    samples.clear();
    samples.reserve(kWarmUpFrames + kTimedFrames);
    cpuSamples.clear();
    cpuSamples.reserve(kWarmUpFrames + kTimedFrames);
    for (int frame = 0; frame < kWarmUpFrames + kTimedFrames; ++frame) {
        if (frame == kWarmUpFrames) {
            samples.clear();
            cpuSamples.clear();
            startCountingAllocations();
        }
        sim::advanceCounter(kTicksPerFrame);
        runFrame();
        if ((frame + 1) % kFramesPerLap == 0) returnCyclesToCorners();
    }
    allocations = stopCountingAllocations();
    for (const PlayerState& p : gameState.players) {
        if (p.crashed || p.trail.headIndex != kTrailCapacity - 1) return false;
    }
    return true;
}

// The dearest decision: a forced turn weighed by Hard's search, at full trails, timed
// `kTimedFrames` times.
Spread fullPlan() {
    static PlanSpace space;
    syncGrid(space.grid);
    const SkillRules& hard = kSkillRules[static_cast<int>(Skill::Hard)];
    std::vector<double> ns;
    ns.reserve(kTimedFrames);
    Choice sink = Choice::Straight;
    for (int i = 0; i < kTimedFrames; ++i) {
        const double start = nowNs();
        sink = chooseTurn(0, hard, 45.0f, 70.0f, true, space);
        ns.push_back(nowNs() - start);
    }
    if (sink == Choice::Straight) std::fputs("a forced plan rode on\n", stderr);
    return spreadOf(ns);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = resultsOption(argc, argv, "");
    if (!startDuelGame()) {
        std::fprintf(stderr, "arena-computer-bench: the game did not start\n");
        return kExitCannotRun;
    }
    ResultsPage page("Computer players: the decision in a frame");
    page.line("Both seats computer, both trails at 999 segments (the benchmarks' staircases), the");
    page.line("game's own frames (10 ms each) on the scripted platform. Player 1's decision");
    page.line("(`computerCommand`: the map kept in step, the look ahead, the plan when the");
    page.line("situation changed, the press timing) timed in each of 10,000 frames, after 200");
    page.line("frames of warming up; heap allocations counted over the 10,000.");
    page.line("");
    page.line("| skill | median µs | worst µs | worst processor µs | allocations |");
    page.line("|---|---:|---:|---:|---:|");
    const struct {
        const char* name;
        Driver driver;
    } skills[] = {{"Easy", Driver::Easy}, {"Normal", Driver::Normal}, {"Hard", Driver::Hard}};
    Spread hard = {-1, -1};
    Spread hardCpu = {-1, -1};
    std::int64_t allocations = 0, totalAllocations = 0;
    for (const auto& skill : skills) {
        if (!rideFullTrails(skill.driver, allocations)) {
            std::fprintf(stderr, "arena-computer-bench: a cycle crashed or turned (%s)\n",
                         skill.name);
            return kExitCannotRun;
        }
        const Spread s = spreadOf(samples);
        const Spread cpu = spreadOf(cpuSamples);
        if (skill.driver == Driver::Hard) {
            hard = s;
            hardCpu = cpu;
        }
        totalAllocations += allocations;
        page.line(std::string("| ") + skill.name + " | " + fixed(s.medianUs, 2) + " | " +
                  fixed(s.worstUs, 1) + " | " + fixed(cpu.worstUs, 1) + " | " +
                  std::to_string(allocations) + " |");
    }
    const Spread plan = fullPlan();
    page.line("");
    page.line(
        "The dearest decision, a forced turn weighed by Hard's search over both players' moves");
    page.line("on the map of 40-unit cells, at the same full trails, 10,000 times: median " +
              fixed(plan.medianUs, 1) + " µs, worst " + fixed(plan.worstUs, 1) + " µs.");
    page.line("");
    page.budget("Hard's median decision at 999 + 999 segments", hard.medianUs, kMedianBudgetUs,
                "µs");
    page.budget("Hard's worst decision at 999 + 999 segments", hard.worstUs, kWorstBudgetUs, "µs");
    page.budget("Hard's worst decision at 999 + 999 segments in processor time", hardCpu.worstUs,
                kWorstBudgetUs, "µs");
    page.budget("heap allocations in the timed frames", static_cast<double>(totalAllocations), 0,
                "allocations");
    chooseDriver(0, Driver::Human);
    chooseDriver(1, Driver::Human);
    stopDuelGame();
    const bool written =
        path.empty() ? (std::fputs(page.markdown().c_str(), stdout), true) : page.write(path);
    if (!written) return kExitCannotRun;
    return page.allMet() ? 0 : kExitBudgetMissed;
}
