// The sync test: every step of a match is run, then the last few steps are run again from the
// snapshot before them, as a rollback would, and each state the second run reaches is compared
// field by field with the one the first run reached. A step that depends on anything outside
// the snapshot (a static, a clock, a cache) shows as the first field that differs.
#pragma once
#include <cstdint>
#include <string>

#include "net/rollback.h"

// The deepest rollback the test runs: the match's own prediction window.
inline constexpr std::int32_t kSyncTestMaxDepth = kPredictionWindow;

// Both players' inputs of step `step`: the same every time it is asked.
using SyncTestInputs = void (*)(std::int64_t step, StepInput (&inputs)[2]);

// Where two states of one step differ: the first field in the order of the state hash.
struct StateDifference {
    std::string field;  // e.g. "players[0].cycle.x"; empty: the states are equal
    std::string first;  // its value in the first state
    std::string again;  // its value in the second
};

// Compares `a` and `b` field by field (floats bit for bit).
StateDifference firstDifference(const Snapshot& a, const Snapshot& b);

// What the test saw.
struct SyncTestResult {
    std::int64_t stepsRun;       // steps of the match run the first time
    std::int64_t rerunSteps;     // steps run again
    std::int64_t failedStep;     // the first step whose run again ended differently, -1 none
    StateDifference difference;  // how its states differed
    // What the match went through, so a caller can tell the test covered it.
    std::int64_t turns;
    std::int64_t crashes;
    std::int64_t newRounds;
    std::int64_t pauses;
    std::int64_t cameraChoices;
};

// Runs `steps` steps of the match from the live state (a match start: startMatchClock has run)
// on `inputs` with `run`, each followed by a rollback of `depth` steps (1 to kSyncTestMaxDepth)
// and their run again. Stops at the first difference. Leaves the live state after the last step
// run.
SyncTestResult runSyncTest(std::int64_t steps, std::int32_t depth, SyncTestInputs inputs,
                           StepRunner run);
