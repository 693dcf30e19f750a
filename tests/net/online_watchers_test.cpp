// The host's record of the match for its watchers and the messages cut from it: every step once,
// in order, in runs no longer than a message's.
#include <gtest/gtest.h>

#include "net/online_watchers.h"
#include "net/online_watching.h"

namespace {

StepInput turning(bool left) {
    StepInput input{};
    input.command.turnLeft = left;
    input.command.turnRight = !left;
    return input;
}

// A history of `stretches`: each so many steps of player 1 turning left, then right, in turn;
// player 2 still.
Watchers historyOf(std::initializer_list<std::int64_t> stretches) {
    Watchers w;
    clearWatchers(w);
    bool left = true;
    for (std::int64_t steps : stretches) {
        const StepInput inputs[2] = {turning(left), StepInput{}};
        for (std::int64_t i = 0; i < steps; ++i) recordWatchedStep(w, inputs);
        left = !left;
    }
    return w;
}

// Every step from `first` through `last`, cut into messages as the host cuts them: player 1's
// left turns, one flag a step.
std::vector<bool> sentSteps(const Watchers& w, std::int64_t first, std::int64_t last) {
    std::vector<bool> steps;
    while (first <= last) {
        const Message m = watchedInputsFrom(w, first, last);
        EXPECT_EQ(m.firstStep, first);
        EXPECT_GE(m.runCount, 1);
        EXPECT_LE(m.runCount, kMaxWatchedRuns);
        for (std::int32_t i = 0; i < m.runCount; ++i) {
            EXPECT_GE(m.runs[i].repeat, 1);
            EXPECT_LE(m.runs[i].repeat, kMaxWatchedRepeat);
            steps.insert(steps.end(), m.runs[i].repeat, m.runs[i].inputs[0].command.turnLeft);
        }
        first += watchedSteps(m);
    }
    return steps;
}

TEST(OnlineWatchers, StepsAlikeAreOneRunAndEveryStepIsSentOnceInOrder) {
    struct Case {
        const char* what;
        std::initializer_list<std::int64_t> stretches;
        std::int64_t first;
        std::int64_t last;
    };
    const Case cases[] = {
        {"one step", {1}, 0, 0},
        {"a stretch longer than a run of a message", {1000, 3, 2}, 0, 1004},
        {"from inside a run to inside another", {300, 40, 700}, 123, 900},
        {"more runs than one message carries",
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         2,
         14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Watchers w = historyOf(c.stretches);
        std::vector<bool> whole;
        bool left = true;
        for (std::int64_t steps : c.stretches) {
            whole.insert(whole.end(), steps, left);
            left = !left;
        }
        EXPECT_EQ(w.history.size(), c.stretches.size());
        EXPECT_EQ(w.historySteps, static_cast<std::int64_t>(whole.size()));
        const std::vector<bool> expected(whole.begin() + c.first, whole.begin() + c.last + 1);
        EXPECT_EQ(sentSteps(w, c.first, c.last), expected);
    }
}

TEST(OnlineWatchers, AWatcherMaySayOnlyWhatAWatcherSays) {
    Watcher w{3, true, 500, 100, 0, 0, false};
    Message m{};
    m.kind = MessageKind::WatchAck;
    m.step = 500;
    EXPECT_TRUE(plausibleWatcherMessage(m, w));
    m.step = 501;  // run before it was sent
    EXPECT_FALSE(plausibleWatcherMessage(m, w));
    for (MessageKind kind : {MessageKind::Inputs, MessageKind::StateHash, MessageKind::Settings,
                             MessageKind::WatchedInputs}) {
        m.kind = kind;
        EXPECT_FALSE(plausibleWatcherMessage(m, w)) << static_cast<int>(kind);
    }
    m.kind = MessageKind::Quit;
    EXPECT_TRUE(plausibleWatcherMessage(m, w));
}

// A watcher takes from its host the steps that follow those it has, no further ahead of what it
// has run than the host may send, and none of a player's messages.
TEST(OnlineWatchers, AHostMaySendOnlyTheStepsThatFollowWithinTheWatchersReach) {
    Watching w;
    startWatching(w);
    w.receivedThrough = 99;
    w.ackedThrough = 49;
    struct Case {
        const char* what;
        std::int64_t firstStep;
        std::int32_t repeat;
        bool plausible;
    };
    const Case cases[] = {
        {"the next steps", 100, 10, true},
        {"up to the reach", 100, static_cast<std::int32_t>(49 + kWatchAheadSteps - 99), true},
        {"one past the reach", 100, static_cast<std::int32_t>(49 + kWatchAheadSteps - 98), false},
        {"steps received already", 99, 1, false},
        {"a gap", 101, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Message m{};
        m.kind = MessageKind::WatchedInputs;
        m.firstStep = c.firstStep;
        // In runs a message holds, as many as it takes.
        std::int32_t left = c.repeat;
        while (left > 0) {
            m.runs[m.runCount].repeat = std::min(left, kMaxWatchedRepeat);
            left -= m.runs[m.runCount].repeat;
            m.runCount += 1;
        }
        EXPECT_EQ(plausibleHostMessage(m, w), c.plausible);
    }
    Message inputs{};
    inputs.kind = MessageKind::Inputs;
    EXPECT_FALSE(plausibleHostMessage(inputs, w));
}

TEST(OnlineWatchers, AFullHostTakesNoNinthWatcher) {
    Watchers w;
    clearWatchers(w);
    for (std::int32_t peer = 0; peer < kMaxWatchers; ++peer) EXPECT_TRUE(admitWatcher(w, peer));
    EXPECT_FALSE(admitWatcher(w, kMaxWatchers));
    forgetWatcher(w, 4);
    EXPECT_EQ(watcherCount(w), kMaxWatchers - 1);
    EXPECT_TRUE(admitWatcher(w, kMaxWatchers));
    EXPECT_EQ(watcherOf(w, kMaxWatchers)->sentThrough, -1);
}

}  // namespace
