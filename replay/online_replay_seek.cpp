// The kept states of the watched online replay and the scan that makes them.
#include "replay/online_replay_seek.h"

#include <algorithm>
#include <memory>

#include "net/snapshot.h"

namespace {

// One kept state: the match and where the reading stood, at a multiple of kKeptStateSteps.
struct KeptState {
    Snapshot state;
    OnlineReplayPosition position;
};

// The seeking's record. Reset by startOnlineSeeking and stopOnlineSeeking; grown by the scan.
// kept[k] is the state after k * kKeptStateSteps steps; the scan's own state and position
// (`front`) are where it stopped.
struct Seeking {
    std::vector<std::unique_ptr<KeptState>> kept;
    std::unique_ptr<KeptState> front;
    std::vector<RoundEnd> roundEnds;
    bool done = false;
};

Seeking seeking;

std::unique_ptr<KeptState> keepLive() {
    auto kept = std::make_unique<KeptState>();
    saveSnapshot(kept->state);
    saveOnlineReplayPosition(kept->position);
    return kept;
}

// Puts `kept` back as the live state; false when the file cannot be read from there again.
bool putBack(const KeptState& kept) {
    restoreSnapshot(kept.state);
    return restoreOnlineReplayPosition(kept.position);
}

bool sameScore(const std::int32_t (&score)[2]) {
    return score[0] == gameState.players[0].score && score[1] == gameState.players[1].score;
}

}  // namespace

void startOnlineSeeking() {
    stopOnlineSeeking();
    seeking.kept.push_back(keepLive());
    seeking.front = keepLive();
}

void stopOnlineSeeking() {
    seeking = {};
}

void scanOnlineReplay(std::int64_t steps, StepRunner run) {
    if (seeking.done || !seeking.front || !putBack(*seeking.front)) {
        seeking.done = true;
        return;
    }
    std::string message;
    for (std::int64_t n = 0; n < steps; ++n) {
        const std::int32_t before[2] = {gameState.players[0].score, gameState.players[1].score};
        if (playOnlineReplayStep(run, message) != ReplayStep::Ran) {
            seeking.done = true;
            break;
        }
        const std::int64_t played = onlineReplayStepsPlayed();
        if (!sameScore(before)) {
            seeking.roundEnds.push_back(
                {played, {gameState.players[0].score, gameState.players[1].score}});
        }
        if (played % kKeptStateSteps == 0) seeking.kept.push_back(keepLive());
    }
    saveSnapshot(seeking.front->state);
    saveOnlineReplayPosition(seeking.front->position);
}

bool onlineScanDone() {
    return seeking.done;
}

std::int64_t onlineStepsScanned() {
    return seeking.front ? seeking.front->position.played : 0;
}

const std::vector<RoundEnd>& onlineRoundEnds() {
    return seeking.roundEnds;
}

std::int64_t seekOnlineReplay(std::int64_t step, StepRunner run) {
    if (seeking.kept.empty()) return onlineReplayStepsPlayed();
    step = std::max<std::int64_t>(step, 0);
    if (!seeking.done && step > onlineStepsScanned()) {
        scanOnlineReplay(step - onlineStepsScanned(), run);
    }
    step = std::min(step, onlineStepsScanned());
    const std::size_t k =
        std::min(static_cast<std::size_t>(step / kKeptStateSteps), seeking.kept.size() - 1);
    if (!putBack(*seeking.kept[k])) return onlineReplayStepsPlayed();
    std::string message;
    while (onlineReplayStepsPlayed() < step &&
           playOnlineReplayStep(run, message) == ReplayStep::Ran) {
    }
    return onlineReplayStepsPlayed();
}

std::size_t onlineKeptStateBytes() {
    return (seeking.kept.size() + (seeking.front ? 1 : 0)) * sizeof(KeptState);
}
