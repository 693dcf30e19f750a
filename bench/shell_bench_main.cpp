// arena-shell-bench: the game's real start-up and main-loop pass on the SDL platform, with the
// ImGui menu bar, on SDL's offscreen video driver (Mesa llvmpipe) and its dummy audio driver.
// Counts the heap allocations of 1000 steady frames and times the start-up to the first
// presented frame over several fresh processes. Writes Markdown (--results=FILE) and exits
// non-zero when a budget is missed.
#include <GL/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/shell_state.h"
#include "app/startup.h"
#include "bench/alloc_counter.h"
#include "bench/bench_results.h"
#include "platform/messages.h"

extern char** environ;

namespace {

// Frames run before counting, so the menu bar's, the driver's and the game's first-use
// allocations are behind us; then the frames counted.
constexpr int kWarmUpFrames = 300;
constexpr int kCountedFrames = 1000;

// Fresh processes timed from their start to the first presented frame.
constexpr int kStartUpRuns = 9;
constexpr double kStartUpBudgetMs = 300.0;

constexpr int kExitBudgetMissed = 1;
constexpr int kExitCannotRun = 2;

constexpr const char* kFirstFrameFlag = "--first-frame";

void useHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
}

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Runs main-loop passes until one presents a frame. False when the game quit first.
bool runUntilRendered() {
    for (;;) {
        const PassOutcome outcome = mainLoopPass();
        if (outcome.quit) return false;
        if (outcome.rendered) return true;
    }
}

bool startGame() {
    if (startUp() && shellState.renderContext) return true;
    std::fprintf(stderr, "arena-shell-bench: the game did not start\n");
    return false;
}

// The child's part of the start-up timing: the start-up as the game makes it, then passes up
// to the first presented frame, finished; prints the monotonic clock then, nanoseconds.
int firstFrame() {
    if (!startGame()) return kExitCannotRun;
    const bool rendered = runUntilRendered();
    glFinish();
    const std::int64_t at = monotonicNs();
    std::printf("%lld\n", static_cast<long long>(at));
    std::fflush(stdout);
    shutDown();
    return rendered ? 0 : kExitCannotRun;
}

// One fresh process of this program in first-frame mode: milliseconds from just before its
// start to its first presented frame; negative when it failed.
double timeOneStartUp() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char path[] = "/proc/self/exe";
    char flag[] = "--first-frame";
    char* arguments[] = {path, flag, nullptr};
    pid_t child = 0;
    const std::int64_t started = monotonicNs();
    const int spawned = posix_spawn(&child, path, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return -1.0;
    }
    char text[64] = {};
    std::size_t got = 0;
    for (ssize_t n = 1; n > 0 && got < sizeof text - 1; got += static_cast<std::size_t>(n)) {
        n = read(pipeEnds[0], text + got, sizeof text - 1 - got);
        if (n <= 0) break;
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got == 0) return -1.0;
    return static_cast<double>(std::strtoll(text, nullptr, 10) - started) / 1e6;
}

struct AllocationRun {
    bool ran;
    AllocationSource sources[kAllocationSources];
    int sourceCount;
    std::int64_t total;       // every thread
    std::int64_t mainThread;  // the game's own thread
    double framesPerSecond;   // of as many frames run just before, uncounted
};

// The real frame sequence with drawing and the menu bar: the game unpaused with Esc as a player
// starts it, warmed up, then kCountedFrames frames counted.
AllocationRun countFrameAllocations() {
    AllocationRun run{};
    if (!startGame()) return run;
    platform::postMessage({platform::MessageKind::KeyDown, platform::kKeyEscape, 0, 0});
    for (int i = 0; i < kWarmUpFrames; ++i) runUntilRendered();
    // The frame rate is taken over frames of their own: the counting slows the counted ones.
    glFinish();
    const std::int64_t started = monotonicNs();
    for (int i = 0; i < kCountedFrames; ++i) runUntilRendered();
    glFinish();
    const double seconds = static_cast<double>(monotonicNs() - started) / 1e9;
    startCountingAllocations();
    int frames = 0;
    while (frames < kCountedFrames && runUntilRendered()) ++frames;
    const std::int64_t total = stopCountingAllocations();
    run.ran = frames == kCountedFrames;
    run.total = total;
    run.mainThread = allocationsOnCountingThread();
    run.framesPerSecond = kCountedFrames / seconds;
    run.sourceCount = allocationSources(run.sources);
    if (total > 0) printFirstAllocationStacks();
    shutDown();
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1.0 : values[values.size() / 2];
}

std::string resultsPath(int argc, char** argv) {
    constexpr const char* kFlag = "--results=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0) {
            return argv[i] + std::strlen(kFlag);
        }
    }
    return "arena-shell-bench.md";
}

}  // namespace

int main(int argc, char** argv) {
    useHeadlessDrivers();
    if (argc > 1 && std::strcmp(argv[1], kFirstFrameFlag) == 0) return firstFrame();
    const std::string path = resultsPath(argc, argv);

    const AllocationRun allocations = countFrameAllocations();
    std::vector<double> startUps;
    for (int run = 0; run < kStartUpRuns; ++run) {
        const double ms = timeOneStartUp();
        if (ms >= 0.0) startUps.push_back(ms);
    }

    ResultsPage page("The game's own start-up and frames, menu bar included");
    page.line("The game's start-up (`startUp`) and main-loop pass (`mainLoopPass`: messages, the");
    page.line(
        "frame, the ImGui menu bar, the buffer swap, the caption every 16 frames) on the SDL");
    page.line(
        "platform, on SDL's offscreen video driver (Mesa llvmpipe, 640 x 480 window) and its");
    page.line("dummy audio driver, whose thread runs the mixer.");
    page.line("");
    page.line("### Heap allocations per frame");
    page.line("");
    page.line("Replaced global operator new (every form) and malloc, calloc, realloc, memalign,");
    page.line("aligned_alloc and posix_memalign in the benchmark program, forwarding to glibc's");
    page.line("`__libc_*` functions; counted on every thread from the start to the end of " +
              std::to_string(kCountedFrames) + " frames");
    page.line("of play (Esc pressed, cycles riding), after " + std::to_string(kWarmUpFrames) +
              " frames of warm-up.");
    page.line("");
    if (allocations.ran) {
        page.line("- " + std::to_string(allocations.total) + " allocations in " +
                  std::to_string(kCountedFrames) + " frames (" +
                  std::to_string(allocations.mainThread) +
                  " on the game's thread). Uncounted, the same frames run at " +
                  fixed(allocations.framesPerSecond, 1) + " frames per second.");
    }
    std::int64_t own = allocations.ran ? 0 : -1;
    for (int i = 0; i < allocations.sourceCount; ++i) {
        const AllocationSource& source = allocations.sources[i];
        if (source.ownProgram) own += source.count;
        page.line("  - " + std::to_string(source.count) + " from " +
                  (source.ownProgram ? std::string("the game's own code (ImGui included)")
                                     : "`" + std::string(source.module) + "`"));
    }
    page.line("");
    page.line("Each allocation is put down to the first library on its call stack that is not");
    page.line("this program. The game's code and the ImGui menu bar allocate nothing per frame;");
    page.line("what is left comes from inside the GL driver (llvmpipe's per-frame scene and");
    page.line("draw memory) and from SDL copying the caption (`SDL_SetWindowTitle`, every 16");
    page.line("frames). The budget holds the game's own code to zero.");
    page.line("");
    page.budget("heap allocations by the game's own code during " + std::to_string(kCountedFrames) +
                    " frames",
                static_cast<double>(own), 0.0, "allocations");
    page.line("");
    page.line("### Start-up");
    page.line("");
    page.line("From just before a fresh process of this program starts to its first presented");
    page.line(
        "frame (the images loaded, the mipmaps built, the first frame swapped and finished),");
    page.line(std::to_string(kStartUpRuns) + " runs.");
    page.line("");
    std::string each;
    for (double ms : startUps) each += (each.empty() ? "" : ", ") + fixed(ms, 1);
    page.line("- Runs (ms): " + (each.empty() ? std::string("none succeeded") : each) + ".");
    page.budget("median start-up to the first presented frame",
                startUps.size() == kStartUpRuns ? median(startUps) : -1.0, kStartUpBudgetMs, "ms");
    if (!page.write(path)) {
        std::fprintf(stderr, "arena-shell-bench: cannot write %s\n", path.c_str());
        return kExitCannotRun;
    }
    return page.allMet() ? 0 : kExitBudgetMissed;
}
