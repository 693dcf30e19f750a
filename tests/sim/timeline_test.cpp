// Round and match timelines on the real arena-sim, at 60 passes per second: a crash scored in
// the next frame, the sinking walls, the bounce, the new round, a won match, a double win, and
// the points choice against the scores.
#include <gtest/gtest.h>

#include <sstream>

#include "app/menu.h"
#include "arena_sim_run.h"
#include "devices/input_snapshots.h"
#include "game/world.h"
#include "platform/messages.h"

namespace {

using nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;  // seconds per pass

const json kEscape = {{"message", {{"key", platform::kKeyEscape}}}};
// Player 1 turns left toward -x; the latch re-arms while held through a crash, so a held
// button turns again in the first frame of every round.
const json kPlayerOneLeft = {{"mouse", {{"buttons", {0x80}}}}};
const json kPlayerTwoLeft = {{"keys", {kKeyComma}}};

Scenario sixtyPerSecond() {
    Scenario s;
    s.line({{"header", {{"counterFrequency", 600}}}});
    return s;
}

const json& player(const json& pass, int k) {
    return pass["players"][k];
}

float number(const json& value) {
    return value.get<float>();
}

bool hasCall(const json& pass, const json& call) {
    for (const json& c : pass["sounds"]) {
        if (c == call) return true;
    }
    return false;
}

// How often `call` was made in passes [from, to).
std::int64_t countCalls(const Trace& trace, const json& call, std::int64_t from, std::int64_t to) {
    std::int64_t n = 0;
    for (std::int64_t i = from; i < to; ++i) {
        for (const json& c : trace.passes[i]["sounds"]) n += c == call ? 1 : 0;
    }
    return n;
}

// One crash of `crasher` (the other rides on straight), through to the next round.
struct CrashRun {
    Trace trace;
    std::int64_t crash;     // pass whose update flagged the crash
    std::int64_t newRound;  // pass that reset the round
};

// Runs once per player and is shared by the tests below.
const CrashRun& crashOf(int crasher) {
    static CrashRun runs[2];
    static bool done[2] = {false, false};
    CrashRun& run = runs[crasher];
    if (done[crasher]) return run;
    done[crasher] = true;
    const json& turn = crasher == 0 ? kPlayerOneLeft : kPlayerTwoLeft;
    run.trace = runArenaSim(sixtyPerSecond().line(kEscape).passes(1000, turn).text());
    run.crash = firstPass(run.trace, [&](const json& p) { return player(p, crasher)["crashed"]; });
    run.newRound = firstPass(
        run.trace, [](const json& p) { return p["roundOpen"] == true; }, run.crash + 2);
    return run;
}

TEST(MatchTimeline, CrashIsScoredInTheNextFrame) {
    for (int crasher : {0, 1}) {
        const CrashRun& run = crashOf(crasher);
        ASSERT_GT(run.crash, 100) << run.trace.errors;
        const json& crashed = run.trace.passes[run.crash];
        const json& scored = run.trace.passes[run.crash + 1];
        EXPECT_TRUE(crashed["roundOpen"]);
        EXPECT_EQ(crashed["sounds"], json::array()) << "the engines sound for one more frame";
        EXPECT_FALSE(scored["roundOpen"]);
        EXPECT_EQ(player(scored, 1 - crasher)["score"], 1);
        EXPECT_EQ(player(scored, crasher)["score"], 0);
        const std::int32_t crashSlot = crasher == 0 ? 1 : 5;
        EXPECT_EQ(scored["sounds"], json::array({json::array({"stop", 3}), json::array({"stop", 7}),
                                                 json::array({"play", crashSlot, 0})}))
            << "player " << crasher + 1;
        // Both cycles stand still from the scoring frame on.
        const json& later = run.trace.passes[run.crash + 10];
        for (int k : {0, 1}) {
            EXPECT_EQ(player(later, k)["x"], player(scored, k)["x"]);
            EXPECT_EQ(player(later, k)["z"], player(scored, k)["z"]);
        }
    }
}

TEST(MatchTimeline, WallsSinkFromJustAfterTwoSecondsToTheFloor) {
    for (int crasher : {0, 1}) {
        const CrashRun& run = crashOf(crasher);
        ASSERT_GT(run.newRound, run.crash) << run.trace.errors;
        float previous = 13.0f;
        bool sinking = false;
        for (std::int64_t i = run.crash; i < run.newRound; ++i) {
            const json& p = player(run.trace.passes[i], crasher);
            const float t = number(p["timeSinceCrash"]);
            const float height = number(p["wallHeight"]);
            if (t <= 2.0f) {
                EXPECT_EQ(height, 13.0f) << "t " << t;
            } else {
                EXPECT_LT(height, previous == kFloorHeight ? 1.0f : previous) << "t " << t;
                EXPECT_GE(height, kFloorHeight);
                sinking = true;
            }
            previous = height;
            EXPECT_EQ(number(player(run.trace.passes[i], 1 - crasher)["wallHeight"]), 13.0f);
        }
        EXPECT_TRUE(sinking);
        EXPECT_EQ(previous, kFloorHeight) << "the walls reach the floor before the new round";
    }
}

// The bounce passes of a crash run whose timer lies strictly between 2 and 3 s, and all of them.
std::pair<std::int64_t, std::int64_t> bounces(const CrashRun& run, int crasher) {
    const json bounce = json::array({"play", crasher == 0 ? 2 : 6, 0});
    std::int64_t inWindow = 0, all = 0;
    for (std::int64_t i = run.crash; i < run.newRound; ++i) {
        const json& pass = run.trace.passes[i];
        if (!hasCall(pass, bounce)) continue;
        ++all;
        const float t = number(player(pass, crasher)["timeSinceCrash"]);
        inWindow += t > 2.0f && t < 3.0f ? 1 : 0;
    }
    return {inWindow, all};
}

TEST(MatchTimeline, BounceOnlyBetweenTwoAndThreeSeconds) {
    // A 0.4 s bounce started at 2 s and again whenever it has ended, until 3 s.
    for (int crasher : {0, 1}) {
        EXPECT_EQ(bounces(crashOf(crasher), crasher), std::make_pair(3L, 3L))
            << "player " << crasher + 1;
    }
    // A shorter bounce sound is restarted more often in the same second.
    CrashRun shortBounce;
    shortBounce.trace = runArenaSim(
        Scenario()
            .line({{"header",
                    {{"counterFrequency", 600}, {"soundSeconds", {{"bounce11.WAV", 0.25}}}}}})
            .line(kEscape)
            .passes(1000, kPlayerOneLeft)
            .text());
    shortBounce.crash = crashOf(0).crash;
    shortBounce.newRound = crashOf(0).newRound;
    EXPECT_EQ(bounces(shortBounce, 0), std::make_pair(4L, 4L));
}

TEST(MatchTimeline, NewRoundAfterFiveSecondsAndSoonerAfterPlayerTwosCrash) {
    const CrashRun& one = crashOf(0);
    const CrashRun& two = crashOf(1);
    for (int crasher : {0, 1}) {
        const CrashRun* run = crasher == 0 ? &one : &two;
        ASSERT_GT(run->newRound, run->crash) << run->trace.errors;
        const json& requested = run->trace.passes[run->newRound - 1];
        EXPECT_TRUE(requested["newRoundRequested"]);
        const json& reset = run->trace.passes[run->newRound];
        EXPECT_FALSE(reset["newRoundRequested"]);
        for (int k : {0, 1}) {
            EXPECT_FALSE(player(reset, k)["crashed"]);
            EXPECT_EQ(player(reset, k)["wallHeight"], 13);
            EXPECT_EQ(player(reset, k)["timeSinceCrash"], 0);
        }
        EXPECT_EQ(player(reset, crasher)["headIndex"], 1) << "the held control turned at once";
        EXPECT_EQ(player(reset, 1 - crasher)["headIndex"], 0);
        EXPECT_TRUE(hasCall(reset, json::array({"play", 3, 1})));
        EXPECT_TRUE(hasCall(reset, json::array({"play", 7, 1})));
    }
    // Player 1's timer: the first frame after 5 s of frames requests the round.
    const double secondsOne = (one.newRound - 1 - one.crash) * kFrame;
    EXPECT_NEAR(secondsOne, 5.0, 2 * kFrame);
    const double secondsTwo = (two.newRound - 1 - two.crash) * kFrame;
    EXPECT_NEAR(secondsOne - secondsTwo, 0.29, 2 * kFrame) << "player 2's timer runs twice";
}

TEST(MatchTimeline, WonMatchPlaysOneJingleBlinksAndRestarts) {
    // 3 points; player 2 crashes every round, so player 1 wins 3-0.
    const Trace trace = runArenaSim(sixtyPerSecond()
                                        .line({{"message", {{"command", kCommandThreePoints}}}})
                                        .line(kEscape)
                                        .passes(4000, kPlayerTwoLeft)
                                        .text());
    const std::int64_t won =
        firstPass(trace, [](const json& p) { return player(p, 0)["hasWon"] == true; });
    ASSERT_GT(won, 0) << trace.errors;
    EXPECT_EQ(player(trace.passes[won], 0)["score"], 3);
    const std::int64_t restart = firstPass(
        trace, [](const json& p) { return player(p, 0)["hasWon"] == false; }, won);
    ASSERT_GT(restart, won);
    EXPECT_EQ(countCalls(trace, json::array({"play", 8, 0}), 0, restart), 1);
    EXPECT_TRUE(hasCall(trace.passes[won], json::array({"play", 8, 0})));
    // The sign is hidden for the first third of a second, then alternates every third.
    for (std::int64_t i = won; i < restart - 1; ++i) {
        const json& pass = trace.passes[i];
        const float blink = number(pass["winnerBlinkTimer"]);
        EXPECT_EQ(pass["winnerVisible"], static_cast<int>(blink) % 2 == 1) << blink;
    }
    const json& last = trace.passes[restart - 1];
    EXPECT_GT(number(last["winnerBlinkTimer"]), 15.0f);
    EXPECT_LE(number(trace.passes[restart - 2]["winnerBlinkTimer"]), 15.0f);
    EXPECT_EQ(player(last, 0)["score"], 0);
    EXPECT_TRUE(last["newRoundRequested"]);
    EXPECT_NEAR((restart - 1 - won) * kFrame, 5.0, 2 * kFrame);
    EXPECT_TRUE(trace.passes[restart]["roundOpen"]);
    EXPECT_TRUE(trace.passes[restart]["jinglePending"]);
}

TEST(MatchTimeline, BothReachTheBoundaryInOneFrameAtFourAllAndBothWin) {
    // Riding straight, both cycles meet the boundary in the same frame every round.
    const Trace trace = runArenaSim(sixtyPerSecond().line(kEscape).passes(6000).text());
    const std::int64_t won = firstPass(trace, [](const json& p) {
        return player(p, 0)["hasWon"] == true || player(p, 1)["hasWon"] == true;
    });
    ASSERT_GT(won, 0) << trace.errors;
    const json& decided = trace.passes[won];
    EXPECT_EQ(player(decided, 0)["score"], 5);
    EXPECT_EQ(player(decided, 1)["score"], 5);
    EXPECT_TRUE(player(decided, 0)["hasWon"]);
    EXPECT_TRUE(player(decided, 1)["hasWon"]);
    EXPECT_TRUE(player(trace.passes[won - 1], 0)["crashed"]);
    EXPECT_TRUE(player(trace.passes[won - 1], 1)["crashed"]);
    EXPECT_EQ(player(trace.passes[won - 1], 0)["score"], 4);
    EXPECT_EQ(player(trace.passes[won - 1], 1)["score"], 4);
    EXPECT_TRUE(hasCall(decided, json::array({"play", 1, 0})));
    EXPECT_TRUE(hasCall(decided, json::array({"play", 5, 0})));
    const std::int64_t restart = firstPass(
        trace, [](const json& p) { return player(p, 0)["hasWon"] == false; }, won);
    ASSERT_GT(restart, won);
    EXPECT_EQ(countCalls(trace, json::array({"play", 8, 0}), 0, restart), 1) << "one jingle";
    EXPECT_NEAR((restart - 1 - won) * kFrame, 2.5, 2 * kFrame) << "the blink runs twice a frame";
}

// Replays the same timeline up to the first pass whose scores are `one`-`two`, then chooses
// points. The timeline is deterministic, so the prefix reproduces that pass.
Trace choosePointsAt(std::int32_t one, std::int32_t two, const Scenario& lead,
                     const std::vector<std::int32_t>& commands) {
    const Trace probe = runArenaSim(lead.text());
    const std::int64_t at = firstPass(probe, [&](const json& p) {
        return player(p, 0)["score"] == one && player(p, 1)["score"] == two;
    });
    if (at < 0) return probe;
    // Cut the lead at pass `at`: rerun it with only the passes up to there.
    Scenario s;
    std::int64_t passesLeft = at + 1;
    std::stringstream lines(lead.text());
    for (std::string text; passesLeft > 0 && std::getline(lines, text);) {
        json line = json::parse(text);
        if (line.contains("header")) {
            s.line(line);
            continue;
        }
        const std::int64_t repeat = line.value("repeat", std::int64_t{1});
        line["repeat"] = std::min(repeat, passesLeft);
        passesLeft -= line["repeat"].get<std::int64_t>();
        s.line(line);
    }
    for (std::int32_t id : commands) s.line({{"message", {{"command", id}}}});
    return runArenaSim(s.text());
}

struct PointsCase {
    const char* name;
    std::int32_t one, two;
    Scenario lead;
};

TEST(MatchTimeline, PointsChoiceAgainstTheScoresOfAMatch) {
    // 3-3: three rounds of double crashes. 4-2: two double crashes (the second scored by pass
    // 1500, the third round starting after pass 1700), then player 2 crashes twice.
    Scenario fourTwo = sixtyPerSecond().line(kEscape).passes(1600);
    fourTwo.passes(2000, kPlayerTwoLeft);
    const PointsCase cases[] = {
        {"3-3", 3, 3, sixtyPerSecond().line(kEscape).passes(3000)},
        {"4-2", 4, 2, fourTwo},
    };
    for (const PointsCase& c : cases) {
        const Trace trace =
            choosePointsAt(c.one, c.two, c.lead, {kCommandThreePoints, kCommandTenPoints});
        ASSERT_GE(trace.passes.size(), 3u) << c.name << trace.errors;
        const json& refused = trace.passes[trace.passes.size() - 2];
        const json& accepted = trace.passes.back();
        ASSERT_EQ(player(refused, 0)["score"], c.one) << c.name;
        ASSERT_EQ(player(refused, 1)["score"], c.two) << c.name;
        EXPECT_EQ(refused["pointsToWin"], 5) << c.name;
        EXPECT_FALSE(refused["menuChecks"][std::to_string(kCommandThreePoints)]) << c.name;
        EXPECT_TRUE(refused["menuChecks"][std::to_string(kCommandFivePoints)]) << c.name;
        EXPECT_EQ(accepted["pointsToWin"], 10) << c.name;
        EXPECT_TRUE(accepted["menuChecks"][std::to_string(kCommandTenPoints)]) << c.name;
        EXPECT_FALSE(accepted["menuChecks"][std::to_string(kCommandFivePoints)]) << c.name;
    }
}

}  // namespace
