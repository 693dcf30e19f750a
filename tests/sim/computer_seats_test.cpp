// Computer seats in arena-sim: the header's `seats` and `seed`. A computer seat plays as a
// person's would show in the trace; with both seats human the trace is as without the fields.
#include <gtest/gtest.h>

#include "arena_sim_run.h"
#include "platform/messages.h"

namespace {

using nlohmann::json;

// Long enough for a match against a cycle that rides straight into the boundary: five rounds of
// about 10 s, 5 s after each crash.
constexpr std::int64_t kMatchPasses = 90 * 60;

Scenario againstAStraightRider(const json& header) {
    return Scenario()
        .line({{"header", header}})
        .line({{"message", {{"key", platform::kKeyEscape}}}})
        .passes(kMatchPasses);
}

TEST(ComputerSeats, PlayerTwoOutlastsAStraightRiderAndWinsTheMatch) {
    const Trace trace =
        runArenaSim(againstAStraightRider({{"seats", {"human", "normal"}}, {"seed", 7}}).text());
    ASSERT_EQ(trace.status, 0) << trace.errors;
    const std::int64_t won =
        firstPass(trace, [](const json& p) { return p["players"][1]["hasWon"].get<bool>(); });
    ASSERT_GE(won, 0) << "player 2 never won";
    std::int32_t turns = 0;
    for (std::int64_t i = 0; i <= won; ++i) {
        const json& players = trace.passes[static_cast<std::size_t>(i)]["players"];
        ASSERT_EQ(players[0]["headIndex"], 0) << "player 1 turned at pass " << i;
        EXPECT_EQ(players[0]["score"], 0) << "player 2 crashed first at pass " << i;
        turns = std::max(turns, players[1]["headIndex"].get<std::int32_t>());
        // A computer's turns are a person's: the latch is down only while its control is held.
        EXPECT_FALSE(players[1]["turnLatchLeft"] == false && players[1]["turnLatchRight"] == false);
    }
    EXPECT_GT(turns, 0);
    EXPECT_EQ(trace.passes[static_cast<std::size_t>(won)]["players"][1]["score"], 5);
}

TEST(ComputerSeats, TheSameSeedPlaysTheSameAndHumanSeatsChangeNothing) {
    const json computers = {{"seats", {"hard", "easy"}}, {"seed", 11}};
    const std::string first = runArenaSim(againstAStraightRider(computers).text()).output;
    EXPECT_EQ(runArenaSim(againstAStraightRider(computers).text()).output, first);
    json reseeded = computers;
    reseeded["seed"] = 12;
    EXPECT_NE(runArenaSim(againstAStraightRider(reseeded).text()).output, first);

    const std::string plain = runArenaSim(againstAStraightRider(json::object()).text()).output;
    const json humans = {{"seats", {"human", "human"}}, {"seed", 18446744073709551615ULL}};
    EXPECT_EQ(runArenaSim(againstAStraightRider(humans).text()).output, plain);
}

}  // namespace
