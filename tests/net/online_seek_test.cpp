// Seeking in a watched online replay: wherever a seek lands, forwards or back, the state and the
// reading position are exactly those that playing from the start reaches there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/frame.h"
#include "arena-net/input_script.h"
#include "net/logic_fingerprint.h"
#include "net/online_session.h"
#include "net/snapshot.h"
#include "net/step_sounds.h"
#include "net/sync_test.h"
#include "online_match.h"
#include "replay/online_replay.h"
#include "replay/online_replay_play.h"
#include "replay/online_replay_seek.h"
#include "scripted_logic.h"

namespace {

// A match of two minutes: rounds end in it, and the first player pauses it for a while.
constexpr std::int64_t kMatchSteps = 120 * kStepsPerSecond;
constexpr InputScript kScript = {-1, 6000, -1};

// Steps played on after each seek before the state is compared again: the reading position
// must have come back with the state for these to match.
constexpr std::int64_t kPlayOn = kKeptStateSteps + 7;

class OnlineSeekTest : public ::testing::Test {
   protected:
    void SetUp() override {
        path_ = (std::filesystem::temp_directory_path() /
                 ("online-seek-" + std::to_string(::getpid()) + ".jsonl"))
                    .string();
        record();
    }
    void TearDown() override {
        stopOnlineSeeking();
        closeOnlineReplay();
        std::filesystem::remove(path_);
    }

    void record() {
        const OnlineReplayHeader header = {
            0, {10, false}, {12, 90, 30, 60, 12, 90, 30, 60, 240}, logicFingerprint(), "now"};
        ASSERT_TRUE(startOnlineRecording(header, path_));
        const auto after = std::make_unique<Snapshot>();
        for (std::int64_t step = 0; step < kMatchSteps; ++step) {
            for (int p = 0; p < 2; ++p) {
                onlineSession.rollback.inputs[p][step % kInputSlots] =
                    scriptedInput(kScript, p, step);
            }
            recordOnlineStep(step, *after);
        }
        ASSERT_EQ(stopOnlineRecording("The match was left."), kMatchSteps);
    }

    // Opens the replay and starts its match, as the watching does.
    void open() {
        startScriptedLogic(1000000);
        std::string said;
        ASSERT_TRUE(openOnlineReplay(path_, said)) << said;
        ASSERT_TRUE(said.empty()) << said;
        startOnlineReplayMatch();
    }

    // Plays from the start to the end, keeping the states after the steps in `wanted`.
    std::map<std::int64_t, std::unique_ptr<Snapshot>> playFromStart(
        const std::vector<std::int64_t>& wanted) {
        open();
        std::map<std::int64_t, std::unique_ptr<Snapshot>> states;
        for (std::int64_t step : wanted) states[step] = std::make_unique<Snapshot>();
        std::string message;
        for (std::int64_t played = 0;; ++played) {
            if (auto kept = states.find(played); kept != states.end()) saveSnapshot(*kept->second);
            if (playOnlineReplayStep(runStep, message) != ReplayStep::Ran) break;
        }
        closeOnlineReplay();
        return states;
    }

    void expectLiveIs(const Snapshot& want, const std::string& where) {
        const auto live = std::make_unique<Snapshot>();
        saveSnapshot(*live);
        const StateDifference difference = firstDifference(want, *live);
        EXPECT_EQ(difference.field, "") << where << ": played from the start " << difference.first
                                        << ", after the seek " << difference.again;
    }

    std::string path_;
};

TEST_F(OnlineSeekTest, EverySeekLandsOnTheStatePlayedFromTheStart) {
    // Fifty random places in random order (back and forth, near and far), then the ends.
    std::mt19937_64 random(29);
    std::uniform_int_distribution<std::int64_t> anywhere(0, kMatchSteps);
    std::vector<std::int64_t> targets;
    for (int n = 0; n < 50; ++n) targets.push_back(anywhere(random));
    for (std::int64_t edge : {std::int64_t{0}, kMatchSteps, kKeptStateSteps, kMatchSteps - 1}) {
        targets.push_back(edge);
    }
    std::vector<std::int64_t> wanted = targets;
    for (std::int64_t t : targets) wanted.push_back(std::min(t + kPlayOn, kMatchSteps));
    const auto states = playFromStart(wanted);
    ASSERT_EQ(states.size(), std::set<std::int64_t>(wanted.begin(), wanted.end()).size());

    open();
    startOnlineSeeking();
    std::string message;
    for (std::int64_t target : targets) {
        const auto begun = std::chrono::steady_clock::now();
        const std::int64_t landed = seekOnlineReplay(target, runStep);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - begun;
        std::printf("seek to step %6lld: %8.3f ms\n", static_cast<long long>(target), took.count());
        ASSERT_EQ(landed, target);
        expectLiveIs(*states.at(target), "at step " + std::to_string(target));
        const std::int64_t onTo = std::min(target + kPlayOn, kMatchSteps);
        while (onlineReplayStepsPlayed() < onTo) {
            ASSERT_EQ(playOnlineReplayStep(runStep, message), ReplayStep::Ran);
        }
        expectLiveIs(*states.at(onTo), "played on to step " + std::to_string(onTo));
    }
    // A seek past the end lands on the end, and the end says so as it did.
    EXPECT_EQ(seekOnlineReplay(kMatchSteps + 1000, runStep), kMatchSteps);
    EXPECT_EQ(playOnlineReplayStep(runStep, message), ReplayStep::Ended);
    EXPECT_EQ(message, "The match was left.");
    EXPECT_TRUE(onlineScanDone());
    EXPECT_EQ(onlineStepsScanned(), kMatchSteps);
}

TEST_F(OnlineSeekTest, TheScanFindsEveryRoundsEndWithItsScore) {
    // Played from the start, a step by step watch of the scores.
    open();
    std::vector<RoundEnd> seen;
    std::string message;
    while (playOnlineReplayStep(runStep, message) == ReplayStep::Ran) {
        const std::int32_t score[2] = {gameState.players[0].score, gameState.players[1].score};
        const std::int32_t before = seen.empty() ? 0 : seen.back().score[0] + seen.back().score[1];
        if (score[0] + score[1] != before) {
            seen.push_back({onlineReplayStepsPlayed(), {score[0], score[1]}});
        }
    }
    closeOnlineReplay();
    ASSERT_GE(seen.size(), 2u) << "the match needs rounds that end";

    open();
    startOnlineSeeking();
    // In small scans, as the watching runs it a frame at a time.
    while (!onlineScanDone()) scanOnlineReplay(1000, runStep);
    const std::vector<RoundEnd>& found = onlineRoundEnds();
    ASSERT_EQ(found.size(), seen.size());
    for (std::size_t n = 0; n < seen.size(); ++n) {
        EXPECT_EQ(found[n].step, seen[n].step);
        EXPECT_EQ(found[n].score[0], seen[n].score[0]);
        EXPECT_EQ(found[n].score[1], seen[n].score[1]);
    }
}

}  // namespace
