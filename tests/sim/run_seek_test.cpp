// Seeking in a watched run: after a run, arena-sim --seeks lands on random passes the way the
// watched replay's timeline does (the nearest kept snapshot restored, the passes from it played
// again) and compares every pass played again with the trace line it gave the first time.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/menu.h"
#include "arena_sim_run.h"
#include "devices/input_snapshots.h"
#include "platform/messages.h"

namespace {

using nlohmann::json;

constexpr std::int64_t kSeeks = 50;

// Computer players for a few rounds with a pause, a menu command and passes of changing length
// in the middle of it: each of these carries state from pass to pass (the planners, the pause,
// the menu's checks, the counter).
Scenario computersWithAPause() {
    return Scenario()
        .line({{"header", {{"seats", {"hard", "easy"}}, {"seed", 11}}}})
        .line({{"message", {{"key", platform::kKeyEscape}}}})
        .passes(2500)
        .line({{"message", {{"key", platform::kKeyEscape}}}})
        .passes(150, {{"ticks", 0}})
        .line({{"message", {{"key", platform::kKeyEscape}}}})
        .line({{"message", {{"command", kCommandThreePoints}}}})
        .passes(1700, {{"ticks", 8333}})
        .passes(1900, {{"ticks", 25000}});
}

// People's keys and mouse turning the cycles, with a resize and a burst of messages.
Scenario peopleTurning() {
    Scenario scenario;
    scenario.line({{"message", {{"key", platform::kKeyEscape}}}});
    for (int turn = 0; turn < 40; ++turn) {
        scenario.passes(70 + turn % 9);
        scenario.line({{"keys", {turn % 2 == 0 ? kKeyComma : kKeyPeriod}}});
        scenario.passes(3, {{"mouse", {{"dx", 5 * turn}, {"buttons", {turn % 3 == 0 ? 128 : 0}}}}});
        if (turn == 17) scenario.line({{"message", {{"size", {500, 300}}}}});
        if (turn == 29) {
            scenario.line(
                {{"messages", {{{"key", platform::kKeyEscape}}, {{"key", platform::kKeyEscape}}}}});
        }
    }
    return scenario;
}

TEST(RunSeek, EverySeekLandsOnThePassesPlayedFromTheStart) {
    const struct {
        const char* name;
        Scenario scenario;
    } cases[] = {
        {"computers with a pause", computersWithAPause()},
        {"people turning", peopleTurning()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Trace seeking = runArenaSim(c.scenario.text(), "--seeks " + std::to_string(kSeeks));
        ASSERT_EQ(seeking.status, 0) << seeking.errors;
        // The seeks change nothing the trace shows: it is the run's own.
        EXPECT_EQ(seeking.output, runArenaSim(c.scenario.text()).output);
        std::int64_t landed = 0;
        for (std::size_t at = seeking.errors.find("seek to pass"); at != std::string::npos;
             at = seeking.errors.find("seek to pass", at + 1)) {
            ++landed;
        }
        EXPECT_EQ(landed, kSeeks) << seeking.errors;
        std::printf("%s:\n%s", c.name, seeking.errors.c_str());
    }
}

}  // namespace
