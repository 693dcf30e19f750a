// The watched online replay: its own clock, its own copy of the match state.
#include "replay/online_replay_watch.h"

#include <cstdio>

#include "app/frame.h"
#include "app/shell_state.h"
#include "game/match_clock.h"
#include "net/snapshot.h"
#include "net/step_sounds.h"
#include "platform/counter.h"
#include "platform/timeline.h"
#include "platform/window.h"
#include "replay/online_replay.h"
#include "replay/online_replay_play.h"
#include "replay/online_replay_seek.h"
#include "replay/online_take_over.h"
#include "replay/watch_timeline.h"

namespace {

// Steps one frame runs at most: a frame that comes late (a slow machine, a window moved) catches
// up over a few frames instead of stalling in one.
constexpr std::int64_t kMostStepsPerFrame = kStepsPerSecond / 10;

// Steps the scan for the timeline runs when the watching begins: a quarter of an hour of play,
// so that no seek in a replay of up to that length waits for the scan. A longer replay's scan
// goes on a frame at a time, five seconds of play a frame (a millisecond or two).
constexpr std::int64_t kScanStepsAtStart = 15 * 60 * kStepsPerSecond;
constexpr std::int64_t kScanStepsPerFrame = 5 * kStepsPerSecond;

// The watching. Started by beginWatchedMatch, advanced by runWatchedOnlineFrame, ended by
// stopOnlineWatching.
struct OnlineWatch {
    bool active = false;
    bool over = false;             // the end or the damage was reached and told
    std::string told;              // what was told then, for the menu bar
    std::int64_t lastCounter = 0;  // the counter at the previous frame
    std::int64_t playedTicks = 0;  // counter ticks the watching ran, pauses left out
    // Deliberate: the match state is the watching's own, put back before every frame's steps, so
    // that nothing the window does to the game (a pause, a menu command) changes the match.
    // The reading position is put back with it: the timeline's scan reads on elsewhere.
    Snapshot state;
    OnlineReplayPosition position;
    bool live = false;         // taken over: the seats give the steps' inputs
    bool resumeFirst = false;  // the match stood paused when taken over: the next step resumes it
};

OnlineWatch watch;

void tell(const std::string& text) {
    std::fprintf(stderr, "cycle-arena: %s\n", text.c_str());
    watch.told = text;
    watch.over = true;
}

// Steps the watching's clock has reached since the match began.
std::int64_t stepsDue() {
    const std::int64_t now = platform::readCounter();
    // The game's pause (Esc, the window losing the keyboard) holds the watching's clock.
    if (shellState.cursorReleased == 0) watch.playedTicks += now - watch.lastCounter;
    watch.lastCounter = now;
    return watch.playedTicks * kStepsPerSecond / platform::readCounterFrequency();
}

// The take-over key: from this step on the seats play and the play is recorded after the
// watched steps. Deliberate: a match taken over while it stands paused resumes at its first live
// step, since the watched pause would otherwise hold it for good.
void takeOver() {
    const std::int64_t at = onlineReplayStepsPlayed();
    if (!startTakeOver(at)) return;
    watch.live = true;
    watch.over = false;
    watch.resumeFirst = gameState.paused;
    watch.told = "Taken over at " + clockText(at / kStepsPerSecond) + ": playing on, recorded";
    platform::hideTimeline();
    std::fprintf(stderr,
                 "cycle-arena: the online replay taken over at step %lld, recorded into %s\n",
                 static_cast<long long>(at), onlineRecordingPath().c_str());
}

// Carries out a seek the timeline asks for: the state there, the watching's clock set to it,
// and an end told before it is not over any more; or the take-over.
void seekAsked() {
    const platform::TimelineRequest request = platform::takeTimelineRequest();
    if (request.ask == platform::TimelineAsk::TakeOver) {
        takeOver();
        return;
    }
    const std::int64_t step =
        requestedStep(request, onlineReplayStepsPlayed(), onlineStepsScanned(), onlineScanDone(),
                      kStepsPerSecond);
    if (step < 0) return;
    const std::int64_t landed = seekOnlineReplay(step, runStep);
    const std::int64_t frequency = platform::readCounterFrequency();
    watch.playedTicks = (landed * frequency + kStepsPerSecond - 1) / kStepsPerSecond;
    if (!onlineScanDone() || landed < onlineStepsScanned()) {
        watch.over = false;
        watch.told.clear();
    }
}

// A frame of the taken-over play: the steps due, on the seats' inputs, recorded.
void runLiveFrame() {
    restoreSnapshot(watch.state);
    const std::int64_t due = stepsDue();
    StepInput inputs[2];
    readTakeOverInputs(inputs);
    for (std::int64_t run = 0; run < kMostStepsPerFrame && matchClock.step < due; ++run) {
        StepInput step[2] = {inputs[0], inputs[1]};
        step[0].pause = watch.resumeFirst;
        watch.resumeFirst = false;
        runTakeOverStep(matchClock.step, step);
    }
    saveSnapshot(watch.state);
    playStepSounds(matchClock.step);
    drawBothViews();
}

}  // namespace

bool openOnlineWatching(const std::string& path, std::string& why) {
    std::string said;
    const bool opened = openOnlineReplay(path, said);
    // A replay that opens may have something to say all the same (a newer minor version).
    if (opened && !said.empty()) std::fprintf(stderr, "cycle-arena: %s\n", said.c_str());
    if (!opened) why = said;
    return opened;
}

bool watchingOnline() {
    return watch.active;
}

void beginWatchedMatch() {
    watch = {};
    watch.active = true;
    startOnlineReplayMatch();
    startOnlineSeeking();
    saveSnapshot(watch.state);
    saveOnlineReplayPosition(watch.position);
    // The scan leaves the live state anywhere: every frame puts the watching's own back first.
    scanOnlineReplay(kScanStepsAtStart, runStep);
    watch.lastCounter = platform::readCounter();
    watch.playedTicks = 0;
}

const std::string& onlineWatchNotice() {
    return watch.told;
}

bool onlineWatchingOver() {
    return watch.active && watch.over;
}

void stopOnlineWatching() {
    if (watch.live) stopTakeOver("The taken-over play was left.");
    stopOnlineSeeking();
    platform::hideTimeline();
    watch = {};
}

void runWatchedOnlineFrame() {
    if (watch.live) {
        runLiveFrame();
        return;
    }
    scanOnlineReplay(kScanStepsPerFrame, runStep);
    restoreSnapshot(watch.state);
    restoreOnlineReplayPosition(watch.position);
    seekAsked();
    if (watch.live) {
        // Taken over: this frame's steps are already the seats'.
        saveSnapshot(watch.state);
        runLiveFrame();
        return;
    }
    const std::int64_t due = stepsDue();
    std::string message;
    for (std::int64_t run = 0;
         !watch.over && run < kMostStepsPerFrame && onlineReplayStepsPlayed() < due; ++run) {
        const ReplayStep step = playOnlineReplayStep(runStep, message);
        if (step == ReplayStep::Ended) {
            const std::string over = "The online match's replay is over.";
            tell(message.empty() ? over : over + " " + message);
        }
        if (step == ReplayStep::Damaged) tell(message);
    }
    saveSnapshot(watch.state);
    saveOnlineReplayPosition(watch.position);
    platform::showTimeline(makeTimeline(onlineReplayStepsPlayed(), onlineStepsScanned(),
                                        onlineScanDone(), kStepsPerSecond, onlineRoundEnds()));
    playStepSounds(matchClock.step);
    drawBothViews();
}
