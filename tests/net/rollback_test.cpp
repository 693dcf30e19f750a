// Rollback on the scripted match: whatever the other player's inputs' delays, every step's final
// state is the one the match has when every input is there at once.
#include <gtest/gtest.h>

#include "app/frame.h"
#include "game/game_state.h"
#include "online_match.h"

namespace {

// About 50 s of play: several rounds, crashes, a won match and a pause.
constexpr std::int64_t kSteps = 6000;

std::int64_t noDelay(std::int64_t) {
    return 0;
}
std::int64_t steadyDelay(std::int64_t) {
    return 3;
}
std::int64_t windowDelay(std::int64_t) {
    return kPredictionWindow;
}
// Longer than the window: the match must wait rather than predict further.
std::int64_t beyondWindowDelay(std::int64_t) {
    return kPredictionWindow + 4;
}
// 0 to 8 steps past the window, changing every few steps; late bursts that then arrive together.
std::int64_t jitteryDelay(std::int64_t step) {
    const std::uint64_t x = static_cast<std::uint64_t>(step / 7) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::int64_t>((x >> 40) % (kPredictionWindow + 8));
}

struct DelayCase {
    const char* name;
    ArrivalDelay delay;
    bool rollsBack;  // mispredictions are certain
    bool waits;      // the window is certain to be reached
};
constexpr DelayCase kDelays[] = {
    {"no delay", noDelay, false, false},      {"3 steps", steadyDelay, true, false},
    {"the window", windowDelay, true, false}, {"beyond the window", beyondWindowDelay, true, true},
    {"jitter", jitteryDelay, true, true},
};

class RollbackTest : public ::testing::Test {
   protected:
    static void SetUpTestSuite() {
        reference = new MatchRun(playScriptedMatch(0, kSteps, noDelay));
    }
    static void TearDownTestSuite() { delete reference; }
    static MatchRun* reference;
};
MatchRun* RollbackTest::reference = nullptr;

TEST_F(RollbackTest, TheScriptPlaysAWholeMatch) {
    ASSERT_EQ(reference->trace.size(), static_cast<std::size_t>(kSteps));
    EXPECT_EQ(reference->stats.rollbacks, 0);
    // Someone won the three points and the next match began from nothing.
    EXPECT_GE(reference->scores[0] + reference->scores[1], 1);
    EXPECT_EQ(reference->stats.waitingFrames, 0);
}

TEST_F(RollbackTest, EveryDelayGivesTheSameStatesOnBothMachines) {
    for (const DelayCase& delay : kDelays) {
        for (int local = 0; local < 2; ++local) {
            SCOPED_TRACE(std::string(delay.name) + ", player " + std::to_string(local + 1));
            const MatchRun run = playScriptedMatch(local, kSteps, delay.delay);
            ASSERT_EQ(run.trace.size(), reference->trace.size());
            for (std::size_t k = 0; k < run.trace.size(); ++k) {
                ASSERT_EQ(run.trace[k], reference->trace[k]) << "first difference after step " << k;
            }
            EXPECT_EQ(run.finalHash, reference->finalHash);
            EXPECT_EQ(run.scores[0], reference->scores[0]);
            EXPECT_EQ(run.scores[1], reference->scores[1]);
            EXPECT_LE(run.stats.longestRollback, kPredictionWindow);
            if (delay.rollsBack) {
                EXPECT_GT(run.stats.rollbacks, 0);
            }
            EXPECT_EQ(run.stats.waitingFrames > 0, delay.waits);
            // Only a frame that waits for the other player shows a state without its own input.
            EXPECT_EQ(run.lateLocalSteps, run.stats.waitingFrames);
        }
    }
}

TEST(RollbackInputs, InputsAreTakenInStepOrderOnly) {
    auto session = newSession();
    RollbackSession& r = *session;
    startScriptedMatch(r, 0);
    const StepInput idle{};
    EXPECT_FALSE(addInput(r, 1, 1, idle)) << "a gap";
    EXPECT_TRUE(addInput(r, 1, 0, idle));
    EXPECT_FALSE(addInput(r, 1, 0, idle)) << "a repeat";
    EXPECT_FALSE(addInput(r, 1, kInputSlots + 1, idle)) << "beyond what is kept";
    EXPECT_EQ(r.knownThrough[1], 0);
    stopScriptedMatch();
}

TEST(RollbackInputs, AStepNeverRunsWithoutTheLocalInput) {
    auto session = newSession();
    RollbackSession& r = *session;
    startScriptedMatch(r, 1);
    AdvanceOutcome outcome = advanceRollback(r, 5, runStep);
    EXPECT_EQ(outcome.run, 0);
    EXPECT_FALSE(outcome.waiting) << "not a wait for the other player";
    EXPECT_EQ(r.nextStep, 0);
    addInput(r, 1, 0, scriptedInput(1, 0));
    outcome = advanceRollback(r, 5, runStep);
    EXPECT_EQ(outcome.run, 1);
    EXPECT_EQ(r.nextStep, 1);
    stopScriptedMatch();
}

// The other player's camera choice arrives after its step ran on a prediction: the correction
// gives that player the chosen camera from that step on, as on the machine that chose it.
TEST(RollbackInputs, ALateCameraChoiceTakesEffectAtItsStep) {
    auto session = newSession();
    RollbackSession& r = *session;
    startScriptedMatch(r, 0);
    const StepInput idle{};
    for (std::int64_t step = 0; step < 4; ++step) addInput(r, 0, step, idle);
    advanceRollback(r, 4, runStep);
    ASSERT_EQ(r.nextStep, 4);
    ASSERT_TRUE(gameState.players[1].snapCamera);
    StepInput choice{};
    choice.camera = kCameraSkyCam | kCameraSnapChanged;  // sky cam, snap camera off
    addInput(r, 1, 0, idle);
    addInput(r, 1, 1, choice);
    const AdvanceOutcome outcome = advanceRollback(r, 4, runStep);
    EXPECT_EQ(outcome.rerun, 3) << "steps 1 to 3 again";
    EXPECT_EQ(gameState.players[1].cameraDistance, kSkyCamDistance);
    EXPECT_FALSE(gameState.players[1].snapCamera);
    EXPECT_EQ(gameState.players[0].cameraDistance, -kThirdPersonDistance) << "player 1's own";
    stopScriptedMatch();
}

TEST(RollbackInputs, APauseOfEitherPlayerTakesEffectAtItsStep) {
    for (int presser = 0; presser < 2; ++presser) {
        SCOPED_TRACE(presser);
        auto session = newSession();
        RollbackSession& r = *session;
        startScriptedMatch(r, 0);
        ASSERT_TRUE(gameState.paused);
        StepInput press{};
        press.pause = true;
        const StepInput idle{};
        addInput(r, 0, 0, presser == 0 ? press : idle);
        addInput(r, 1, 0, presser == 1 ? press : idle);
        advanceRollback(r, 1, runStep);
        EXPECT_FALSE(gameState.paused);
        // The prediction of step 1 never repeats a press.
        addInput(r, 0, 1, idle);
        advanceRollback(r, 2, runStep);
        EXPECT_FALSE(gameState.paused);
        stopScriptedMatch();
    }
}

}  // namespace
