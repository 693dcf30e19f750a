// arena-bench: the game logic per frame and its sines and cosines, the drawn frame and the
// mixer, on the scripted platform with a real offscreen GL context (Mesa llvmpipe). Writes its
// results as Markdown (--results=FILE) and exits non-zero when a budget is missed.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/bench_results.h"
#include "bench/drawing_bench.h"
#include "bench/logic_bench.h"
#include "bench/mixer_bench.h"
#include "bench/recording_bench.h"
#include "bench/rollback_bench.h"
#include "bench/seek_bench.h"
#include "bench/sim_game.h"
#include "bench/trig_bench.h"
#include "platform/offscreen_context.h"
#include "render/render_state.h"

namespace {

// The client area the drawing is measured in: the game's window below its menu bar.
constexpr std::int32_t kClientWidth = 640;
constexpr std::int32_t kClientHeight = 460;

constexpr int kExitBudgetMissed = 1;
constexpr int kExitCannotRun = 2;

std::string glText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "unknown";
}

// The value of --results=FILE, or the default.
std::string resultsPath(int argc, char** argv) {
    constexpr const char* kFlag = "--results=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0) {
            return argv[i] + std::strlen(kFlag);
        }
    }
    return "arena-bench.md";
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::string path = resultsPath(argc, argv);
    // Software rendering on llvmpipe, whatever GPU the machine has: the figures compare across
    // machines only so.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (!platform::createOffscreenContext(kClientWidth, kClientHeight)) {
        std::fprintf(stderr, "arena-bench: %s\n", platform::offscreenContextError());
        return kExitCannotRun;
    }
    if (!startSimGame(kClientWidth, kClientHeight)) {
        std::fprintf(stderr, "arena-bench: the game did not start\n");
        return kExitCannotRun;
    }
    if (textures.grid == 0 || textures.characters == 0) {
        std::fprintf(stderr, "arena-bench: run it where make-assets wrote the game's images\n");
        return kExitCannotRun;
    }
    registerLogicBenchmarks();
    registerDrawingBenchmarks();
    registerMixerBenchmarks();
    registerRecordingBenchmarks();
    registerRollbackBenchmarks();
    registerTrigBenchmarks();
    registerSeekBenchmarks();
    MedianCollector results;
    benchmark::RunSpecifiedBenchmarks(&results);

    ResultsPage page("Frames and mixing");
    page.line("OpenGL: " + glText(GL_RENDERER) + ", " + glText(GL_VERSION) + ".");
    page.line("");
    page.line("### Game logic per frame");
    page.line("");
    summariseLogic(results, page);
    page.line("");
    page.line("### Drawing per frame");
    page.line("");
    summariseDrawing(results, page);
    page.line("");
    page.line("### Mixer");
    page.line("");
    summariseMixer(results, page);
    page.line("");
    page.line("### Recording a replay");
    page.line("");
    summariseRecording(results, page);
    page.line("");
    page.line("### Online rollback");
    page.line("");
    summariseRollback(results, page);
    page.line("");
    page.line("### Sines and cosines of the logic");
    page.line("");
    summariseTrig(results, page);
    page.line("");
    page.line("### Seeking in a replay");
    page.line("");
    summariseSeeking(results, page);
    stopSimGame();
    platform::destroyOffscreenContext();
    if (!page.write(path)) {
        std::fprintf(stderr, "arena-bench: cannot write %s\n", path.c_str());
        return kExitCannotRun;
    }
    benchmark::Shutdown();
    return page.allMet() ? 0 : kExitBudgetMissed;
}
