// One drawn frame, swapped and finished (glFinish waits for llvmpipe's threads, so their work
// is inside the time), with the game's counter standing still so every frame draws the same.
#include "bench/drawing_bench.h"

#include <GL/gl.h>

#include <string>

#include "app/frame.h"
#include "app/shell_state.h"
#include "bench/sim_game.h"
#include "bench/trail_layout.h"
#include "game/game_state.h"
#include "platform/offscreen_context.h"

namespace {

enum class Scene { Empty, RoundStart, FullTrails, Darkness };

struct SceneCase {
    Scene scene;
    const char* name;
    const char* shown;  // as the results page names it
};

constexpr SceneCase kScenes[] = {
    {Scene::Empty, "drawn_frame/empty", "(a) empty frame: clear and swap"},
    {Scene::RoundStart, "drawn_frame/round_start", "(b) round start"},
    {Scene::FullTrails, "drawn_frame/trails_999", "(c) both trails at 999 segments"},
    {Scene::Darkness, "drawn_frame/darkness", "(d) round start, darkness on"},
};

// Full trails may cost at most this many round-start frames. What the same pixels allow: llvmpipe
// sets up every triangle on the drawing thread, so (c) takes at least that thread's time (the
// floor printed under the table, 1.43 to 1.61 x (b) where measured), and the shading of the last
// view comes after all setup with nothing left to overlap it (about 0.1 x (b)). Fewer triangles
// would lower both, but the trails would no longer look the same.
constexpr double kFullTrailsRatioBudget = 1.7;

constexpr std::int32_t kFullTrail = 999;

void drawnFrame(benchmark::State& state, Scene scene) {
    startBenchRound();
    if (scene == Scene::FullTrails) layTrails(kFullTrail);
    gameState.darkness = scene == Scene::Darkness;
    shellState.drawing = true;
    for (auto _ : state) {
        if (scene == Scene::Empty) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            runFrame();
        }
        platform::swapOffscreenContext();
        glFinish();
    }
    gameState.darkness = false;
    if (gameState.players[0].crashed || gameState.players[1].crashed) {
        state.SkipWithError("a cycle crashed");
    }
}

double framesPerSecond(double nanoseconds) {
    return nanoseconds > 0.0 ? 1e9 / nanoseconds : 0.0;
}

}  // namespace

void registerDrawingBenchmarks() {
    for (const SceneCase& c : kScenes) {
        benchmark::RegisterBenchmark(c.name, drawnFrame, c.scene)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.5);
    }
}

void summariseDrawing(const MedianCollector& results, ResultsPage& page) {
    page.line("One drawn frame at 640 x 460 on the offscreen context (SDL's offscreen driver,");
    page.line("Mesa llvmpipe), both players in third person: `runFrame` with drawing on, the");
    page.line("buffer swap and glFinish. Median of 5.");
    page.line("");
    page.line("| scene | ms per frame | frames per second | ratio to (a) | game thread ms CPU |");
    page.line("|---|---:|---:|---:|---:|");
    const double empty = results.nanoseconds(kScenes[0].name);
    for (const SceneCase& c : kScenes) {
        const double ns = results.nanoseconds(c.name);
        const double ratio = empty > 0.0 && ns > 0.0 ? ns / empty : 0.0;
        const double threadNs = results.cpuNanoseconds(c.name);
        page.line(std::string("| ") + c.shown + " | " + fixed(ns / 1e6, 3) + " | " +
                  fixed(framesPerSecond(ns), 1) + " | " + fixed(ratio, 2) + " | " +
                  (threadNs >= 0.0 ? fixed(threadNs / 1e6, 3) : std::string("-")) + " |");
    }
    page.line("");
    const double roundStart = results.nanoseconds("drawn_frame/round_start");
    const double fullTrails = results.nanoseconds("drawn_frame/trails_999");
    const double ratio = roundStart > 0.0 && fullTrails > 0.0 ? fullTrails / roundStart : -1.0;
    page.budget("(c) full trails against (b) round start", ratio, kFullTrailsRatioBudget, "x (b)");
    // llvmpipe transforms, clips, sets up and bins every triangle on the thread that draws; only
    // the shading is spread over its workers. So however the work overlaps, (c) takes at least
    // its game thread's time, and with the same triangles that time is the ratio's floor.
    const double trailsThread = results.cpuNanoseconds("drawn_frame/trails_999");
    if (roundStart > 0.0 && trailsThread > 0.0) {
        page.line(
            "- The game thread alone, where the driver sets up every triangle before its workers");
        page.line("  shade them, works " + fixed(trailsThread / 1e6, 3) +
                  " ms on (c): " + fixed(trailsThread / roundStart, 2) +
                  " x the whole of (b), a floor for the ratio");
        page.line("  while the trails are these triangles.");
    }
}
