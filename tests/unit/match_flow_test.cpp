// Scoring, match point, volumes by camera mode, and the crash and winner timers.
#include <vector>

#include "game/match_flow.h"
#include "logic_fixture.h"

namespace {

class MatchFlowTest : public LogicTest {
   protected:
    struct Call {
        char kind;  // 'p' play, 's' stop, 'v' volume
        std::int32_t slot, value;
        bool operator==(const Call&) const = default;
    };
    static inline std::vector<Call> calls;
    void SetUp() override {
        LogicTest::SetUp();
        calls.clear();
        static const SoundCallObserver kRecorder = {
            [](std::int32_t slot, std::uint32_t flags) {
                calls.push_back({'p', slot, static_cast<std::int32_t>(flags)});
            },
            [](std::int32_t slot) {
                calls.push_back({'s', slot, 0});
            },
            [](std::int32_t slot, std::int32_t percent) {
                calls.push_back({'v', slot, percent});
            },
        };
        observeSoundCalls(&kRecorder);
    }
    std::vector<Call> callsOf(char kind) {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }
};

TEST_F(MatchFlowTest, VolumesFollowEachPlayersCameraMode) {
    struct Case {
        float distanceOne, distanceTwo;
        std::vector<Call> expected;
    };
    const Case cases[] = {
        {-100,
         500,
         {{'v', kEnginePlayerOne, 70},
          {'v', kCrashPlayerOne, 80},
          {'v', kBouncePlayerOne, 100},
          {'v', kTurnPlayerOne, 80},
          {'v', kEnginePlayerTwo, 50},
          {'v', kCrashPlayerTwo, 60},
          {'v', kBouncePlayerTwo, 70},
          {'v', kTurnPlayerTwo, 60}}},
        {0,
         0,
         {{'v', kEnginePlayerOne, 90},
          {'v', kCrashPlayerOne, 100},
          {'v', kBouncePlayerOne, 100},
          {'v', kTurnPlayerOne, 100},
          {'v', kEnginePlayerTwo, 90},
          {'v', kCrashPlayerTwo, 100},
          {'v', kBouncePlayerTwo, 100},
          {'v', kTurnPlayerTwo, 100}}},
        // A distance of the other player's sign matches no mode: volumes are left alone.
        {100, -500, {}},
    };
    for (const Case& c : cases) {
        calls.clear();
        one().cameraDistance = c.distanceOne;
        two().cameraDistance = c.distanceTwo;
        updateMatch();
        EXPECT_EQ(callsOf('v'), c.expected) << c.distanceOne << " " << c.distanceTwo;
    }
}

TEST_F(MatchFlowTest, BothCrashesOfOneFrameBothScoreAndBothCrashSoundsStart) {
    one().score = two().score = 4;
    one().crashed = two().crashed = true;
    updateMatch();
    EXPECT_EQ(one().score, 5);
    EXPECT_EQ(two().score, 5);
    EXPECT_TRUE(one().hasWon && two().hasWon);
    EXPECT_FALSE(gameState.roundOpen);
    const std::vector<Call> expected = {{'s', kEnginePlayerOne, 0}, {'s', kEnginePlayerTwo, 0},
                                        {'p', kCrashPlayerOne, 0},  {'s', kEnginePlayerOne, 0},
                                        {'s', kEnginePlayerTwo, 0}, {'p', kCrashPlayerTwo, 0}};
    std::vector<Call> scoring = calls;
    std::erase_if(scoring, [](const Call& c) { return c.kind == 'v'; });
    EXPECT_EQ(scoring, expected);
    calls.clear();
    updateMatch();  // scored once only
    EXPECT_EQ(one().score, 5);
}

TEST_F(MatchFlowTest, CrashTimerSinksWallsBouncesAndRequestsTheNextRound) {
    one().crashed = true;
    gameState.frameDelta = 0.125f;  // exact in binary: the thresholds fall on whole steps
    const auto bounces = [&] {
        int n = 0;
        for (const Call& c : calls) n += c.kind == 'p' && c.slot == kBouncePlayerOne;
        return n;
    };
    for (int i = 0; i < 16; ++i) crashStep(0);  // exactly 2 s: nothing yet
    EXPECT_EQ(one().wallHeight, 13.0f);
    EXPECT_EQ(bounces(), 0);
    crashStep(0);  // 2.125 s
    EXPECT_EQ(bounces(), 1);
    EXPECT_EQ(one().wallHeight, 11.75f);
    for (int i = 0; i < 23; ++i) crashStep(0);  // exactly 5 s
    EXPECT_EQ(one().wallHeight, kFloorHeight);
    EXPECT_FALSE(gameState.newRoundRequested);
    crashStep(0);  // past 5 s
    EXPECT_TRUE(gameState.newRoundRequested);
    EXPECT_EQ(two().wallHeight, 13.0f);  // only the crashed player's walls sink
}

TEST_F(MatchFlowTest, PlayerTwosTimerRunsTwiceWhileItsExplosionGrows) {
    one().crashed = two().crashed = true;
    gameState.frameDelta = 0.01f;
    while (explosionShown(1)) {
        crashStep(1);
        growExplosion(1);
        crashStep(0);
    }
    EXPECT_NEAR(two().timeSinceCrash - one().timeSinceCrash, 0.30f, 0.011f);
    gameState.paused = true;
    const float t = two().timeSinceCrash;
    crashStep(1);
    growExplosion(1);
    EXPECT_EQ(two().timeSinceCrash, t);
}

TEST_F(MatchFlowTest, WinnerBlinksEveryThirdOfASecondAndRestartsTheMatchAfterFive) {
    one().score = 5;
    one().hasWon = true;
    gameState.frameDelta = 0.125f;  // 0.375 blink units per step
    gameState.paused = true;        // the winner step runs paused too
    std::vector<bool> visible;
    for (int i = 0; i < 40; ++i) {  // up to exactly 15 units
        winnerStep();
        visible.push_back(gameState.winnerVisible);
        ASSERT_FALSE(gameState.newRoundRequested) << i;
    }
    winnerStep();
    EXPECT_TRUE(gameState.newRoundRequested);
    EXPECT_EQ(one().score, 0);
    EXPECT_FALSE(visible[0]);  // hidden for the first third of a second
    EXPECT_TRUE(visible[2]);   // 1.125 blink units
    EXPECT_FALSE(visible[5]);  // 2.25
    EXPECT_EQ(callsOf('p'), (std::vector<Call>{{'p', kWinner, 0}}));  // one jingle
}

// However long a frame lasted (a machine suspended for a week, a scripted pass of years), the
// blink is taken from its whole units and the match restarts.
TEST_F(MatchFlowTest, WinnerBlinkSurvivesAnyElapsedTime) {
    const struct {
        float seconds;
        bool visible;
    } cases[] = {
        {604800.5f, true},  // a week and a half second: 1814401.5 units, odd
        {1e9f, false},      // 3e9 units: beyond an int
        {1e30f, false},     // beyond any integer type
    };
    for (const auto& c : cases) {
        one().hasWon = true;
        gameState.winnerBlinkTimer = 0.0f;
        gameState.newRoundRequested = false;
        gameState.frameDelta = c.seconds;
        winnerStep();
        EXPECT_EQ(gameState.winnerVisible, c.visible) << c.seconds;
        EXPECT_TRUE(gameState.newRoundRequested) << c.seconds;
    }
}

}  // namespace
