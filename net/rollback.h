// Rollback: each machine runs the match's steps at once with its own player's input and a
// prediction of the other's; when a real input differs from what a step used, the match goes
// back to the snapshot before that step and runs the steps again, within the same frame.
#pragma once
#include <cstdint>

#include "net/snapshot.h"
#include "net/step_input.h"

// The most steps run ahead of the other player's last known input; past it the match waits.
// 200 ms: with the input delay, a one-way trip of 150 ms is played without waiting.
inline constexpr std::int32_t kPredictionWindow = 24;

// Snapshots kept: the state before each step that may still be rolled back to, and the state
// after the newest step.
inline constexpr std::int32_t kSnapshotSlots = kPredictionWindow + 2;

// Inputs kept per player, by step: enough for the window, the input delay and what is in flight
// unacknowledged on a long round trip (a second's worth).
inline constexpr std::int32_t kInputSlots = 128;

// "No step": no misprediction is pending.
inline constexpr std::int64_t kNoStep = INT64_MAX;

struct RollbackStats {
    std::int64_t rollbacks;        // corrections made
    std::int64_t longestRollback;  // most steps run again in one correction
    std::int64_t rerunSteps;       // steps run again in all
    std::int64_t waitingFrames;    // advances that stopped at the window (stalls)
};

// Told the final state after each step, once, in step order: every input up to it is real.
using FinalStateSink = void (*)(std::int64_t step, const Snapshot& after);

// One machine's match. Fixed size: nothing is allocated while it runs. Reset by startRollback,
// written by addInput and advanceRollback.
struct RollbackSession {
    std::int64_t nextStep;                   // the step that runs next
    std::int64_t knownThrough[2];            // each player's last step with its real input, -1 none
    StepInput inputs[2][kInputSlots];        // real inputs, by step % kInputSlots
    StepInput used[2][kInputSlots];          // the input each run step used, by step % kInputSlots
    bool local[2];                           // this machine's player: its input is never predicted
    std::int64_t firstWrong;                 // the earliest run step whose prediction proved wrong
    Snapshot snapshots[kSnapshotSlots];      // the state before step s, at s % kSnapshotSlots
    std::int64_t savedStep[kSnapshotSlots];  // the step each snapshot is before, -1 none
    std::int64_t reportedThrough;            // the last step given to finalState
    FinalStateSink finalState;               // null: nobody is told
    RollbackStats stats;
};

// Runs one step of the logic on the inputs in playerCommands (the game's runStep).
using StepRunner = void (*)();

// Runs step `step` of the match on both players' `inputs` from the live state: the logic's clock
// at the step, the commands in playerCommands, the camera choices made, a pause press of either
// player pausing or resuming at it, then `run`. The rollback runs every step so, and a replay of
// the match too.
void runMatchStep(std::int64_t step, const StepInput (&inputs)[2], StepRunner run);

// The logic's clock runs in fixed steps from step 0 on (stopRollback gives it back).
void startMatchClock();

// The local player of a machine that watches the match: it plays no one, and runs both players'
// real inputs only.
inline constexpr int kNoLocalPlayer = -1;

// Starts a match at step 0 from the live game state, with `localPlayer` (0, 1 or kNoLocalPlayer)
// this machine's; the logic's clock runs in fixed steps from now on. `finalState` may be null.
void startRollback(RollbackSession& session, int localPlayer, FinalStateSink finalState);

// Ends the match: the logic's clock measures frames again.
void stopRollback();

// Takes player `player`'s real input of step `step`. Inputs are taken in step order: one that is
// not the next after the player's last known is refused (false) and changes nothing. A taken
// input that differs from what its step used marks that step for a correction.
bool addInput(RollbackSession& session, int player, std::int64_t step, const StepInput& input);

// What one advance did.
struct AdvanceOutcome {
    std::int64_t rerun;  // steps run again by a correction (0: none)
    std::int64_t run;    // new steps run
    bool waiting;        // stopped at the window: waiting for the other player's input
};

// Corrects a misprediction (back to the snapshot, the steps again), then runs new steps until
// `targetStep` is next or a step would need the local player's input not yet given or predict
// the other player beyond kPredictionWindow.
AdvanceOutcome advanceRollback(RollbackSession& session, std::int64_t targetStep, StepRunner run);

// The last step whose state is final: every input up to it is real and it has run.
std::int64_t confirmedStep(const RollbackSession& session);

// The state after step `step`, or null when it is no longer (or not yet) kept. Kept for every
// step from the one before the oldest predicted step to the newest run.
const Snapshot* stateAfter(const RollbackSession& session, std::int64_t step);
