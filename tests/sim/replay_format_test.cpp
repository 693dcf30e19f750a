// What arena-sim reads of a replay beyond the plain scenario: the sound device's recorded status
// answers stand in for the model device's, in the order the game asks.
#include <gtest/gtest.h>

#include "arena_sim_run.h"

namespace {

using nlohmann::json;

// The engines' play calls of a pass (slots 3 and 7, looping).
std::size_t enginePlays(const json& pass) {
    std::size_t n = 0;
    for (const json& call : pass["sounds"]) {
        n += call == json::array({"play", 3, 1}) || call == json::array({"play", 7, 1}) ? 1 : 0;
    }
    return n;
}

TEST(ReplayFormat, RecordedSoundStatusAnswersStandInForTheModel) {
    Scenario s;
    s.line({{"header", {{"version", 2}}}});
    s.line({{"message", {{"key", 27}}}});  // play: the engines start
    s.passes(3);
    // Both engines answer "stopped" (a device that lost them): the game starts them again.
    s.line({{"soundStatus", {0, 0}}});
    // Answers run out after the first: the model (still looping) answers the rest.
    s.line({{"soundStatus", {0}}});
    const Trace trace = runArenaSim(s.text());
    ASSERT_EQ(trace.status, 0) << trace.errors;
    ASSERT_EQ(trace.passes.size(), 6u);
    EXPECT_EQ(enginePlays(trace.passes[2]), 0u) << "the model's engines loop on";
    EXPECT_EQ(enginePlays(trace.passes[4]), 2u) << trace.passes[4]["sounds"];
    EXPECT_EQ(enginePlays(trace.passes[5]), 0u) << trace.passes[5]["sounds"];
}

}  // namespace
