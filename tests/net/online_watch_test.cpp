// Watching an online replay: wherever a seek lands, forwards or back, the state and the reading
// position are exactly those that playing from the start reaches there; and a replay taken over
// records the watched steps followed by the new play, each of which plays back exactly.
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

#include "app/drivers.h"
#include "app/frame.h"
#include "app/shell_state.h"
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
#include "replay/online_replay_watch.h"
#include "scripted_logic.h"

namespace {

// A match of two minutes: rounds end in it, and the first player pauses it for a while.
constexpr std::int64_t kMatchSteps = 120 * kStepsPerSecond;
constexpr InputScript kScript = {-1, 6000, -1};

// Steps played on after each seek before the state is compared again: the reading position
// must have come back with the state for these to match.
constexpr std::int64_t kPlayOn = kKeptStateSteps + 7;

constexpr std::int64_t kTicksPerSecond = 1000000;

// The state hash after every step of the replay at `path`, played from its start.
std::vector<std::uint64_t> stepHashes(const std::string& path);

class OnlineWatchTest : public ::testing::Test {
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

    // Opens the replay at `path` (the recorded one by default) and starts its match, as the
    // watching does.
    void open(const std::string& path = "") {
        startScriptedLogic(kTicksPerSecond);
        std::string said;
        ASSERT_TRUE(openOnlineReplay(path.empty() ? path_ : path, said)) << said;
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

TEST_F(OnlineWatchTest, EverySeekLandsOnTheStatePlayedFromTheStart) {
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

TEST_F(OnlineWatchTest, TheScanFindsEveryRoundsEndWithItsScore) {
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

// One frame of the watching window, a sixtieth of a second after the last.
void watchFrame() {
    sim::advanceCounter(kTicksPerSecond / 60);
    runWatchedOnlineFrame();
}

TEST_F(OnlineWatchTest, ATakenOverReplayHoldsTheWatchedStepsThenTheNewPlay) {
    const std::vector<std::uint64_t> watched = stepHashes(path_);
    // The new replay goes into a replay folder of the test's own.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("online-take-over-" + std::to_string(::getpid()));
    ASSERT_EQ(::setenv("XDG_DATA_HOME", data.c_str(), 1), 0);
    startScriptedLogic(kTicksPerSecond);
    shellState.drawing = false;
    shellState.cursorReleased = 0;  // playing: the watching's clock runs
    std::string why;
    ASSERT_TRUE(openOnlineWatching(path_, why)) << why;
    beginWatchedMatch();
    // Computer seats chosen while watching play once the replay is taken over.
    chooseDriver(0, Driver::Hard);
    chooseDriver(1, Driver::Normal);
    for (int frame = 0; frame < 120; ++frame) watchFrame();
    // Back to the pause the first player made, and taken over there: the match must go on.
    sim::askTimeline({platform::TimelineAsk::SeekTo, 6050});
    for (int frame = 0; frame < 30; ++frame) watchFrame();
    const std::int64_t takenAt = onlineReplayStepsPlayed();
    ASSERT_TRUE(gameState.paused) << "taken over inside the recorded pause";
    sim::askTimeline({platform::TimelineAsk::TakeOver, 0});
    // The live play's states as the frames leave them, step by step.
    std::vector<std::pair<std::int64_t, std::uint64_t>> live;
    const auto state = std::make_unique<Snapshot>();
    for (int frame = 0; frame < 600; ++frame) {
        watchFrame();
        saveSnapshot(*state);
        live.push_back({state->step, snapshotHash(*state)});
    }
    EXPECT_FALSE(gameState.paused) << "the match taken over in its pause resumed";
    const std::string recorded = onlineRecordingPath();
    stopOnlineWatching();
    chooseDriver(0, Driver::Human);
    chooseDriver(1, Driver::Human);
    closeOnlineReplay();

    const std::vector<std::uint64_t> again = stepHashes(recorded);
    std::filesystem::remove_all(data);
    ASSERT_EQ(static_cast<std::int64_t>(again.size()), live.back().first + 1);
    for (std::int64_t step = 0; step <= takenAt; ++step) {
        ASSERT_EQ(again[step], watched[step]) << "the watched part differs at step " << step;
    }
    bool newPlay = false;
    for (const auto& [step, hash] : live) {
        ASSERT_EQ(again[step], hash) << "the new play differs at step " << step;
        newPlay = newPlay || hash != watched[step];
    }
    EXPECT_TRUE(newPlay) << "the seats played otherwise than the recording";
    EXPECT_GT(live.back().first, takenAt + 8 * kStepsPerSecond) << "and went on playing";
}

std::vector<std::uint64_t> stepHashes(const std::string& path) {
    startScriptedLogic(kTicksPerSecond);
    std::string said;
    EXPECT_TRUE(openOnlineReplay(path, said)) << said;
    startOnlineReplayMatch();
    const auto state = std::make_unique<Snapshot>();
    std::vector<std::uint64_t> hashes;
    std::string message;
    do {
        saveSnapshot(*state);
        hashes.push_back(snapshotHash(*state));
    } while (playOnlineReplayStep(runStep, message) == ReplayStep::Ran);
    closeOnlineReplay();
    return hashes;
}

}  // namespace
