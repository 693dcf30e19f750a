// The watched run's timeline and its seeks.
#include "app/run_watch_seek.h"

#include <algorithm>
#include <vector>

#include "app/run_seek.h"
#include "game/game_state.h"
#include "platform/counter.h"
#include "platform/replay_playback.h"
#include "platform/timeline.h"
#include "replay/online_replay_seek.h"
#include "replay/online_replay_watch.h"
#include "replay/replay_watch.h"
#include "replay/run_scan.h"
#include "replay/watch_timeline.h"

namespace {

// The timeline's unit: milliseconds of the recorded counter.
constexpr std::int64_t kPlacesPerSecond = 1000;

// Lines of the file read ahead when the watching begins (about 2 minutes of a run at 120
// passes a second with a line each), then after every pass: a few milliseconds each.
constexpr std::int64_t kScanLinesAtStart = 15000;
constexpr std::int64_t kScanLinesPerPass = 400;

// Passes of the run played ahead of the watching after each of its passes, undrawn, from the
// farthest state reached: a few milliseconds, so that the snapshots soon cover the whole run
// and a seek anywhere plays at most the passes between two of them.
constexpr std::int64_t kScanPassesPerTurn = 24;

// The seeking of the run watched. Started by beginRunSeeking, kept by serviceRunSeeking,
// cleared by endRunSeeking.
struct RunSeeking {
    bool active = false;
    RunSnapshots snapshots;
    std::vector<RoundEnd> roundEnds;  // in milliseconds, in the order found
    std::int64_t markedThrough = 0;   // passes looked at for round ends
    std::int32_t scores[2] = {0, 0};  // as the last pass left them
    // The scan that plays ahead: the farthest state reached and its passes; during a turn of
    // it the watching's own state waits in `live`.
    RunSnapshot frontier;
    std::int64_t frontierPasses = 0;
    bool scanTurn = false;
    RunSnapshot live;
};

RunSeeking seeking;

std::int64_t placeOfTicks(std::int64_t ticks) {
    return ticks * kPlacesPerSecond / runScanFrequency();
}

// Where the watching stands: the reading of the last pass played.
std::int64_t placeNow() {
    return placeOfTicks(runTicksAtPass(platform::playbackPassesBegun() - 1));
}

std::int64_t knownLength() {
    return placeOfTicks(runTicksAtPass(runScannedPasses() - 1));
}

void noteScores() {
    seeking.scores[0] = gameState.players[0].score;
    seeking.scores[1] = gameState.players[1].score;
}

// A point scored in a pass not looked at before is a round's end on the timeline.
void markRoundEnd(std::int64_t passes) {
    const bool scored = gameState.players[0].score > seeking.scores[0] ||
                        gameState.players[1].score > seeking.scores[1];
    if (scored && passes > seeking.markedThrough) {
        seeking.roundEnds.push_back(
            {placeNow(), {gameState.players[0].score, gameState.players[1].score}});
    }
    seeking.markedThrough = std::max(seeking.markedThrough, passes);
    noteScores();
}

// The state after `passes` passes: the nearest kept snapshot at or before them restored when
// the watching is past them or short of that snapshot, the rest played on undrawn.
void seekTo(std::int64_t passes) {
    const std::int64_t begun = platform::playbackPassesBegun();
    const KeptRunSnapshot* kept = nearestRunSnapshot(seeking.snapshots, passes);
    if (kept != nullptr && (passes < begun || kept->pass > begun)) {
        restoreRunSnapshot(kept->snapshot);
        noteScores();
    }
    platform::catchUpPlayback(passes);
}

// The run's end is reached when the passes played reach the last one the file holds.
bool scanAheadDone() {
    return runScanDone() && seeking.frontierPasses >= runScannedPasses();
}

// After a pass: the watching at or past the farthest state is the farthest state itself; else a
// turn of the scan begins from it, the watching's own state put aside.
void startScanTurn(std::int64_t passes) {
    if (passes >= seeking.frontierPasses) {
        seeking.frontier = saveRunSnapshot();
        seeking.frontierPasses = passes;
        return;
    }
    if (scanAheadDone() || platform::playbackCatchingUp()) return;
    seeking.live = saveRunSnapshot();
    restoreRunSnapshot(seeking.frontier);
    noteScores();
    seeking.scanTurn = true;
    platform::catchUpPlayback(seeking.frontierPasses + kScanPassesPerTurn);
}

// After a pass of the scan's turn: at its end the farthest state is kept and the watching's
// own comes back.
void runScanTurn(std::int64_t passes) {
    keepRunSnapshot(seeking.snapshots, passes);
    markRoundEnd(passes);
    if (platform::playbackCatchingUp() && !platform::playbackOver()) return;
    seeking.frontier = saveRunSnapshot();
    seeking.frontierPasses = passes;
    // At the run's end the scan is over: the file has no passes beyond it.
    if (platform::playbackOver()) seeking.frontierPasses = runScannedPasses();
    restoreRunSnapshot(seeking.live);
    noteScores();
    seeking.scanTurn = false;
}

void serveRequest() {
    const platform::TimelineRequest request = platform::takeTimelineRequest();
    const std::int64_t place =
        requestedStep(request, placeNow(), knownLength(), runScanDone(), kPlacesPerSecond);
    if (place < 0) return;
    const std::int64_t ticks =
        std::min(place, knownLength()) * runScanFrequency() / kPlacesPerSecond;
    seekTo(std::clamp<std::int64_t>(runPassAtTicks(ticks) + 1, 0, runScannedPasses()));
}

}  // namespace

void beginRunSeeking() {
    endRunSeeking();
    if (!watchingReplay() || watchingOnline()) return;
    seeking.active = true;
    startRunScan(watchedReplayPath());
    scanRun(kScanLinesAtStart);
    keepRunSnapshot(seeking.snapshots, 0);
    noteScores();
    seeking.frontier = saveRunSnapshot();
}

void serviceRunSeeking() {
    if (!seeking.active) return;
    const std::int64_t passes = platform::playbackPassesBegun();
    if (seeking.scanTurn) {
        runScanTurn(passes);
        return;
    }
    keepRunSnapshot(seeking.snapshots, passes);
    markRoundEnd(passes);
    scanRun(kScanLinesPerPass);
    serveRequest();
    platform::showTimeline(makeTimeline(placeNow(), knownLength(), runScanDone(), kPlacesPerSecond,
                                        seeking.roundEnds));
    startScanTurn(platform::playbackPassesBegun());
}

bool scanningAhead() {
    return seeking.scanTurn;
}

void endRunSeeking() {
    if (!seeking.active) return;
    if (seeking.scanTurn) restoreRunSnapshot(seeking.live);
    platform::hideTimeline();
    stopRunScan();
    seeking = {};
}
