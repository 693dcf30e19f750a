// arena-soak: runs arena-sim on a random scenario of scenario-gen, checks every trace line and
// measures arena-sim's memory from outside (/proc) after the first minute and near the end.
// Usage: arena-soak --arena-sim PATH [--seed N] [--seconds S] [--memory-check yes|no]; exit
// status 0 when all held. "no" reports the memory without judging it (for sanitizer builds).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "scenario_generator.h"
#include "soak_checks.h"

namespace {

constexpr double kBaselineSeconds = 60.0;  // game time of the first memory reading
constexpr double kEndMarginSeconds = 5.0;  // the end reading comes this long before the quit
// How far the heap may stand above the first minute's reading, in KiB. Its top moves with the
// longest trace lines printed lately (a full trail prints about 40 KB); a leak of the smallest
// allocation, 32 bytes, in every pass passes this within the three-minute run.
constexpr long kHeapSlackKiB = 256;

// arena-sim's memory as the kernel counts it, in KiB; 0 where it could not be read.
struct Memory {
    long residentKiB = 0;      // VmRSS: also code pages, paged in as paths first run
    long anonymousKiB = 0;     // RssAnon: heap, stack and other private pages in memory
    long dataKiB = 0;          // VmData: heap and other private writable mappings
    long peakResidentKiB = 0;  // VmHWM
};

Memory readMemory(pid_t pid) {
    Memory memory;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string name;
    long value = 0;
    while (status >> name) {
        if (name == "VmRSS:" && status >> value) memory.residentKiB = value;
        if (name == "RssAnon:" && status >> value) memory.anonymousKiB = value;
        if (name == "VmData:" && status >> value) memory.dataKiB = value;
        if (name == "VmHWM:" && status >> value) memory.peakResidentKiB = value;
    }
    return memory;
}

void printMemory(const char* when, double seconds, const Memory& memory) {
    std::printf(
        "memory %s (game time %.1f s): VmRSS %ld KiB, RssAnon %ld KiB, VmData %ld KiB, "
        "VmHWM %ld KiB\n",
        when, seconds, memory.residentKiB, memory.anonymousKiB, memory.dataKiB,
        memory.peakResidentKiB);
}

int usage() {
    std::cerr << "usage: arena-soak --arena-sim PATH [--seed N] [--seconds S] "
                 "[--memory-check yes|no]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string arenaSim;
    scenario::ScenarioOptions options;
    options.gameSeconds = 180.0;
    bool judgeMemory = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--arena-sim") == 0) {
            arenaSim = argv[i + 1];
        } else if (std::strcmp(argv[i], "--seed") == 0) {
            options.seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (std::strcmp(argv[i], "--seconds") == 0) {
            options.gameSeconds = std::strtod(argv[i + 1], nullptr);
        } else if (std::strcmp(argv[i], "--memory-check") == 0) {
            judgeMemory = std::strcmp(argv[i + 1], "no") != 0;
        } else {
            return usage();
        }
    }
    if (arenaSim.empty() || argc % 2 == 0) return usage();
    const auto started = std::chrono::steady_clock::now();

    char scenarioPath[] = "/tmp/arena-soak-XXXXXX";
    const int scenarioFd = mkstemp(scenarioPath);
    if (scenarioFd < 0) {
        std::perror("arena-soak: temporary scenario");
        return 1;
    }
    close(scenarioFd);
    scenario::ScenarioSummary summary;
    {
        std::ofstream out(scenarioPath, std::ios::binary);
        summary = scenario::writeScenario(options, out);
    }
    const double scenarioSeconds =
        static_cast<double>(summary.ticks) / static_cast<double>(summary.counterFrequency);
    std::printf(
        "scenario: seed %llu, %lld lines, %lld passes, %.1f s of game time, %lld turn "
        "storms, joystick %s\n",
        static_cast<unsigned long long>(options.seed), static_cast<long long>(summary.lines),
        static_cast<long long>(summary.passes), scenarioSeconds,
        static_cast<long long>(summary.turnStorms), summary.joystick ? "yes" : "no");

    int trace[2];
    if (pipe(trace) != 0) return 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, scenarioPath, O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, trace[1], 1);
    posix_spawn_file_actions_addclose(&actions, trace[0]);
    posix_spawn_file_actions_addclose(&actions, trace[1]);
    char* childArgv[] = {arenaSim.data(), nullptr};
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, arenaSim.c_str(), &actions, nullptr, childArgv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(trace[1]);
    if (spawned != 0) {
        std::cerr << "arena-soak: cannot start " << arenaSim << ": " << std::strerror(spawned)
                  << "\n";
        unlink(scenarioPath);
        return 1;
    }

    // The pipe holds a few dozen passes, so arena-sim is never far ahead of the reading.
    soak::TraceChecker checker(summary.counterStart, summary.counterFrequency);
    std::FILE* in = fdopen(trace[0], "r");
    char* text = nullptr;
    std::size_t capacity = 0;
    Memory baseline, end;
    double baselineAt = 0.0, endAt = 0.0;
    bool baselineTaken = false, endTaken = false;
    while (getline(&text, &capacity, in) > 0) {
        checker.addLine(text);
        const double seconds = checker.figures().gameSeconds;
        if (!baselineTaken && seconds >= kBaselineSeconds) {
            baseline = readMemory(child);
            baselineAt = seconds;
            baselineTaken = true;
        }
        if (!endTaken && seconds >= scenarioSeconds - kEndMarginSeconds) {
            end = readMemory(child);
            endAt = seconds;
            endTaken = true;
        }
    }
    std::free(text);
    std::fclose(in);
    int status = 0;
    waitpid(child, &status, 0);
    unlink(scenarioPath);
    checker.finish();

    const soak::TraceFigures& figures = checker.figures();
    const double realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "trace: %lld passes (%lld rendered, %lld paused), %.1f s of game time in %.1f s, "
        "%lld rounds scored, %lld matches won, largest headIndex %lld and %lld, "
        "closing exit %lld\n",
        static_cast<long long>(figures.passes), static_cast<long long>(figures.renderedPasses),
        static_cast<long long>(figures.pausedPasses), figures.gameSeconds, realSeconds,
        static_cast<long long>(figures.rounds), static_cast<long long>(figures.matches),
        static_cast<long long>(figures.maxHeadIndex[0]),
        static_cast<long long>(figures.maxHeadIndex[1]), static_cast<long long>(figures.exitCode));
    bool sound = checker.problemCount() == 0;
    for (const std::string& problem : checker.problems())
        std::printf("problem: %s\n", problem.c_str());
    if (checker.problemCount() > static_cast<std::int64_t>(checker.problems().size())) {
        std::printf("... %lld problems in all\n", static_cast<long long>(checker.problemCount()));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("problem: arena-sim ended with status %d\n", status);
        sound = false;
    }
    if (figures.exitCode != 0) {
        std::printf("problem: the trace does not close with {\"exit\": 0}\n");
        sound = false;
    }
    if (figures.passes < summary.passes - summary.lastLineRepeat) {
        std::printf("problem: the game left the loop before the scenario's quit\n");
        sound = false;
    }
    if (baselineTaken && endTaken) {
        printMemory("after the first minute", baselineAt, baseline);
        printMemory("at the end", endAt, end);
        // Nothing is allocated during play: neither the heap's mappings nor the private pages in
        // memory grow beyond the slack. VmRSS may, by code pages of paths that run first later.
        const bool grew = end.dataKiB > baseline.dataKiB + kHeapSlackKiB ||
                          end.anonymousKiB > baseline.anonymousKiB + kHeapSlackKiB;
        if (grew && !judgeMemory) std::printf("memory: grew, not judged in this build\n");
        if (grew && judgeMemory) {
            std::printf("problem: arena-sim's memory grew during play\n");
            sound = false;
        }
    } else {
        std::printf("memory: the scenario is too short for two readings\n");
    }
    std::printf("%s\n", sound ? "soak passed" : "soak FAILED");
    return sound ? 0 : 1;
}
