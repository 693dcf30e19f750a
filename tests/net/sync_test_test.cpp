// The sync test: the game's own steps run again alike at every depth, a step that keeps state
// outside the snapshot is caught and named, and a difference is named by its field.
#include "net/sync_test.h"

#include <gtest/gtest.h>

#include "app/frame.h"
#include "arena-net/input_script.h"
#include "game/game_state.h"
#include "online_match.h"

namespace {

// Long enough for turns, crashes, new rounds, a won match and the script's pause.
constexpr std::int64_t kSteps = 4000;

void scriptInputs(std::int64_t step, StepInput (&inputs)[2]) {
    for (int player = 0; player < 2; ++player) {
        inputs[player] = scriptedInput(player, step);
        inputs[player].camera = cameraPick(player, step);
    }
}

SyncTestResult syncTest(std::int32_t depth, StepRunner run) {
    auto session = newSession();
    startScriptedMatch(*session, 0);
    const SyncTestResult result = runSyncTest(kSteps, depth, scriptInputs, run);
    stopScriptedMatch();
    return result;
}

TEST(SyncTest, TheGamesStepsRunAgainAlikeAtEveryDepth) {
    for (std::int32_t depth = 1; depth <= 8; ++depth) {
        SCOPED_TRACE(depth);
        const SyncTestResult r = syncTest(depth, runStep);
        EXPECT_EQ(r.failedStep, -1)
            << r.difference.field << ": " << r.difference.first << " / " << r.difference.again;
        EXPECT_EQ(r.stepsRun, kSteps);
        EXPECT_EQ(r.rerunSteps, kSteps * depth - depth * (depth - 1) / 2);
        // The script went through what a rollback must restore.
        EXPECT_GT(r.turns, 0);
        EXPECT_GT(r.crashes, 0);
        EXPECT_GT(r.newRounds, 1);
        EXPECT_GT(r.pauses, 1);
        EXPECT_GT(r.cameraChoices, 0);
    }
}

// Steps that keep something of their own outside the snapshot.
std::int64_t calls = 0;
void stepWithAHiddenCounter() {
    runStep();
    if (++calls == 900) gameState.players[1].wallHeight += 0.25f;
}
float drift = 0.0f;
void stepWithAHiddenDrift() {
    runStep();
    drift += 1.0f / 1024.0f;
    if (!gameState.paused) gameState.players[0].cycle.x += drift;
}

struct FaultCase {
    const char* name;
    StepRunner run;
    std::int32_t depth;
    const char* field;
};
const FaultCase kFaults[] = {
    {"a counter, once", stepWithAHiddenCounter, 1, "players[1].wallHeight"},
    {"a drift, every step", stepWithAHiddenDrift, 8, "players[0].cycle.x"},
};

TEST(SyncTest, AStepWithStateOutsideTheSnapshotIsNamed) {
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.name);
        calls = 0;
        drift = 0.0f;
        const SyncTestResult r = syncTest(c.depth, c.run);
        EXPECT_GE(r.failedStep, 0);
        EXPECT_LT(r.failedStep, kSteps);
        EXPECT_EQ(r.difference.field, c.field);
        EXPECT_NE(r.difference.first, r.difference.again);
    }
}

TEST(SyncTest, ADifferenceIsNamedByItsField) {
    Snapshot a{};
    a.game = initialGameState();
    a.game.players[1].trail.headIndex = 5;
    struct Case {
        const char* field;
        void (*change)(Snapshot&);
    };
    const Case cases[] = {
        {"players[0].cycle.x", [](Snapshot& s) { s.game.players[0].cycle.x += 1.0f; }},
        {"players[1].viewMatrix[7]", [](Snapshot& s) { s.game.players[1].viewMatrix[7] = -0.0f; }},
        {"players[1].trail.endZ[3]", [](Snapshot& s) { s.game.players[1].trail.endZ[3] = 9.0f; }},
        {"players[1].trail.headIndex", [](Snapshot& s) { s.game.players[1].trail.headIndex = 6; }},
        {"sounds.roles[2].playing", [](Snapshot& s) { s.sounds.roles[2].playing = true; }},
        {"step", [](Snapshot& s) { s.step = 1; }},
        // Past the open segment the trail's entries are stale: not part of the state.
        {"", [](Snapshot& s) { s.game.players[1].trail.endZ[6] = 9.0f; }},
    };
    for (const Case& c : cases) {
        Snapshot b = a;
        c.change(b);
        EXPECT_EQ(firstDifference(a, b).field, c.field);
        EXPECT_EQ(snapshotHash(a) == snapshotHash(b), c.field[0] == '\0') << c.field;
    }
}

}  // namespace
