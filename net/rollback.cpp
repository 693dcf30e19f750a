// The rollback of an online match.
#include "net/rollback.h"

#include <algorithm>
#include <iterator>

#include "game/game_state.h"
#include "game/match_clock.h"

namespace {

std::int32_t inputSlot(std::int64_t step) {
    return static_cast<std::int32_t>(step % kInputSlots);
}

std::int32_t snapshotSlot(std::int64_t step) {
    return static_cast<std::int32_t>(step % kSnapshotSlots);
}

// Always a fresh copy: a slot of the same step may hold a state from a wrong prediction.
void saveBefore(RollbackSession& s, std::int64_t step) {
    const std::int32_t slot = snapshotSlot(step);
    saveSnapshot(s.snapshots[slot]);
    s.savedStep[slot] = step;
}

// Player `player`'s input for `step`: the real one, or the prediction from the last real one.
StepInput inputFor(const RollbackSession& s, int player, std::int64_t step) {
    const std::int64_t known = s.knownThrough[player];
    if (step <= known) return s.inputs[player][inputSlot(step)];
    return predictInput(known >= 0 ? &s.inputs[player][inputSlot(known)] : nullptr);
}

// Why a step cannot run yet, if it cannot.
enum class Hold { None, LocalInput, Window };

Hold holdOf(const RollbackSession& s, std::int64_t step) {
    for (int player = 0; player < 2; ++player) {
        if (s.local[player] && step > s.knownThrough[player]) return Hold::LocalInput;
    }
    for (int player = 0; player < 2; ++player) {
        if (step - s.knownThrough[player] > kPredictionWindow) return Hold::Window;
    }
    return Hold::None;
}

// Tells the sink every step that became final since it was last told. Runs before each step: the
// oldest step not yet told is at most kPredictionWindow + 1 behind, its state still kept.
void reportFinalStates(RollbackSession& s) {
    const std::int64_t confirmed = confirmedStep(s);
    while (s.reportedThrough < confirmed) {
        s.reportedThrough += 1;
        if (s.finalState != nullptr)
            s.finalState(s.reportedThrough, *stateAfter(s, s.reportedThrough));
    }
}

void runOne(RollbackSession& s, std::int64_t step, StepRunner run) {
    saveBefore(s, step);
    reportFinalStates(s);
    StepInput inputs[2];
    for (int player = 0; player < 2; ++player) {
        inputs[player] = inputFor(s, player, step);
        s.used[player][inputSlot(step)] = inputs[player];
    }
    runMatchStep(step, inputs, run);
    s.nextStep = step + 1;
}

// Puts player `player`'s camera choice `camera` into the game state: its mode's distance and
// its snap camera. kCameraKept changes nothing.
void applyCameraChoice(int player, std::uint8_t camera) {
    PlayerState& p = gameState.players[player];
    const std::uint8_t mode = camera & kCameraModeMask;
    if (mode != kCameraKept) p.cameraDistance = cameraModeDistance(player, mode);
    if ((camera & kCameraSnapChanged) != 0) p.snapCamera = (camera & kCameraSnapOn) != 0;
}

}  // namespace

void runMatchStep(std::int64_t step, const StepInput (&inputs)[2], StepRunner run) {
    matchClock.step = step;
    bool pausePressed = false;
    for (int player = 0; player < 2; ++player) {
        playerCommands[player] = inputs[player].command;
        pausePressed = pausePressed || inputs[player].pause;
        applyCameraChoice(player, inputs[player].camera);
    }
    // A press of either player pauses or resumes the match at this very step on both machines.
    if (pausePressed) gameState.paused = !gameState.paused;
    run();
    matchClock.step = step + 1;
}

void startMatchClock() {
    matchClock = {true, 0};
}

void startRollback(RollbackSession& s, int localPlayer, FinalStateSink finalState) {
    startMatchClock();
    s.nextStep = 0;
    s.knownThrough[0] = s.knownThrough[1] = -1;
    s.local[0] = localPlayer == 0;
    s.local[1] = localPlayer == 1;
    s.firstWrong = kNoStep;
    s.reportedThrough = -1;
    s.finalState = finalState;
    std::fill(std::begin(s.savedStep), std::end(s.savedStep), -1);
    s.stats = {};
    saveBefore(s, 0);
}

void stopRollback() {
    matchClock = {false, 0};
}

bool addInput(RollbackSession& s, int player, std::int64_t step, const StepInput& input) {
    if (step != s.knownThrough[player] + 1) return false;
    // The oldest input still needed must not be overwritten by one too far ahead.
    if (step - confirmedStep(s) >= kInputSlots) return false;
    s.inputs[player][inputSlot(step)] = input;
    s.knownThrough[player] = step;
    if (step < s.nextStep && !sameInput(s.used[player][inputSlot(step)], input)) {
        s.firstWrong = std::min(s.firstWrong, step);
    }
    return true;
}

AdvanceOutcome advanceRollback(RollbackSession& s, std::int64_t targetStep, StepRunner run) {
    AdvanceOutcome outcome{0, 0, false};
    if (s.firstWrong < s.nextStep) {
        const std::int64_t present = s.nextStep;
        restoreSnapshot(s.snapshots[snapshotSlot(s.firstWrong)]);
        // The states after the wrong step are gone until they are run again.
        s.nextStep = s.firstWrong;
        for (std::int64_t step = s.firstWrong; step < present; ++step) runOne(s, step, run);
        outcome.rerun = present - s.firstWrong;
        s.stats.rollbacks += 1;
        s.stats.rerunSteps += outcome.rerun;
        s.stats.longestRollback = std::max(s.stats.longestRollback, outcome.rerun);
    }
    s.firstWrong = kNoStep;
    while (s.nextStep < targetStep) {
        const Hold hold = holdOf(s, s.nextStep);
        if (hold == Hold::Window) {
            outcome.waiting = true;
            s.stats.waitingFrames += 1;
        }
        if (hold != Hold::None) break;
        runOne(s, s.nextStep, run);
        outcome.run += 1;
    }
    saveBefore(s, s.nextStep);
    reportFinalStates(s);
    return outcome;
}

std::int64_t confirmedStep(const RollbackSession& s) {
    return std::min({s.knownThrough[0], s.knownThrough[1], s.nextStep - 1});
}

const Snapshot* stateAfter(const RollbackSession& s, std::int64_t step) {
    const std::int32_t slot = snapshotSlot(step + 1);
    return s.savedStep[slot] == step + 1 ? &s.snapshots[slot] : nullptr;
}
