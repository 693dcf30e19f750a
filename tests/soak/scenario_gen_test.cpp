// scenario-gen: the same seed gives the same bytes, every line is one arena-sim accepts, the
// quit comes only at the end, and the scenario covers the game time asked for.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/menu.h"
#include "platform/messages.h"
#include "scenario_generator.h"

namespace {

// Writes the scenario to memory so that tests can compare its bytes or parse it. Callers that need
// just the text leave summary null.
std::string scenarioText(std::uint64_t seed, double seconds,
                         scenario::ScenarioSummary* summary = nullptr) {
    std::ostringstream out;
    const scenario::ScenarioSummary written = scenario::writeScenario({seed, seconds}, out);
    if (summary) *summary = written;
    return out.str();
}

// Parses one JSON value per line. A line that is not JSON throws, which fails the calling test.
std::vector<nlohmann::json> lines(const std::string& text) {
    std::vector<nlohmann::json> parsed;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) parsed.push_back(nlohmann::json::parse(line));
    return parsed;
}

// Two outputs in a row are checked because the first alone would not show that the state advances
// correctly between calls.
TEST(SplitMix64, MatchesTheReferenceSequence) {
    scenario::SplitMix64 rng(0);
    EXPECT_EQ(rng.next(), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(rng.next(), 0x6E789E6AA1B965F4ull);
}

// Comparing whole sets catches both an end that is never drawn and a value outside the range. With
// five values, 1000 draws leave practically no chance of missing one, and the fixed seed makes the
// result repeatable.
TEST(SplitMix64, BetweenReachesBothEndsAndNothingElse) {
    scenario::SplitMix64 rng(42);
    std::set<std::int64_t> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(rng.between(-2, 2));
    EXPECT_EQ(seen, (std::set<std::int64_t>{-2, -1, 0, 1, 2}));
    // A range of a single value has to return that value.
    EXPECT_EQ(rng.between(5, 5), 5);
}

TEST(ScenarioGen, SameSeedSameBytesOtherSeedOtherBytes) {
    EXPECT_EQ(scenarioText(11, 120), scenarioText(11, 120));
    EXPECT_NE(scenarioText(11, 120), scenarioText(12, 120));
}

// Every line's fields and ranges as arena-sim reads them, over many seeds.
TEST(ScenarioGen, EveryLineIsValidAndTheQuitComesLast) {
    // Any other key on a line after the header fails, so a misspelt field is caught here.
    const std::set<std::string> passFields = {"ticks",    "message", "messages", "mouse",
                                              "joystick", "keys",    "repeat"};
    const std::set<int> quitCommands = {kCommandExit};
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        scenario::ScenarioSummary summary;
        const std::vector<nlohmann::json> scenario = lines(scenarioText(seed, 300, &summary));
        // Fatal, unlike most checks below, because the code that follows indexes scenario[0] and
        // reads the header from it.
        ASSERT_GE(scenario.size(), 3u);
        ASSERT_TRUE(scenario[0].contains("header"));
        const nlohmann::json& header = scenario[0]["header"];
        const bool joystick = header["devices"]["joystick"].get<bool>();
        EXPECT_GT(header["counterFrequency"].get<std::int64_t>(), 0);
        // Both totals are added up from the lines themselves and then compared with what the
        // writer claims in its summary.
        std::int64_t ticks = 0, passes = 0;
        for (std::size_t i = 1; i < scenario.size(); ++i) {
            const nlohmann::json& line = scenario[i];
            for (const auto& [key, value] : line.items()) {
                EXPECT_TRUE(passFields.count(key)) << key << " in line " << i;
            }
            // A line without "repeat" stands for one pass.
            const std::int64_t repeat = line.value("repeat", std::int64_t{1});
            EXPECT_GE(repeat, 1);
            // A line without "ticks" lasts a sixtieth of a second in whole ticks. At a frequency
            // of 1000000 that is 16666, so with a repeat of 3 it adds 49998.
            ticks += line.value("ticks", summary.counterFrequency / 60) * repeat;
            passes += repeat;
            // Joystick input may appear just where the header announces a joystick; a scenario
            // that has one need not use it on every line.
            EXPECT_TRUE(joystick || !line.contains("joystick")) << "line " << i;
            if (line.contains("mouse")) {
                EXPECT_LE(line["mouse"]["buttons"].size(), 4u);
            }
            if (line.contains("joystick")) {
                EXPECT_LE(std::abs(line["joystick"]["x"].get<std::int64_t>()), 256);
                EXPECT_LE(line["joystick"]["buttons"].size(), 32u);
            }
            for (const nlohmann::json& key : line.value("keys", nlohmann::json::array())) {
                EXPECT_TRUE(key.get<int>() >= 0 && key.get<int>() <= 255);
            }
            // The list form and the single form are merged, so the checks below apply to both.
            std::vector<nlohmann::json> messages = line.value("messages", nlohmann::json::array());
            if (line.contains("message")) messages.push_back(line["message"]);
            const bool last = i + 1 == scenario.size();
            for (const nlohmann::json& message : messages) {
                // Each side has to fit in 16 unsigned bits.
                if (message.contains("size")) {
                    for (const nlohmann::json& side : message["size"]) {
                        EXPECT_TRUE(side.get<int>() >= 0 && side.get<int>() <= 65535);
                    }
                }
                // Three things count as quitting: the F1 key, the exit command and a close
                // message. An absent key or command reads as 0.
                const bool quits = message.value("key", 0) == platform::kKeyF1 ||
                                   quitCommands.count(message.value("command", 0)) ||
                                   message.contains("close");
                // Works in both directions: a quitting message before the last line fails, and so
                // does a message on the last line that does not quit.
                EXPECT_EQ(quits, last) << "line " << i << ": " << message.dump();
            }
        }
        EXPECT_EQ(ticks, summary.ticks);
        EXPECT_EQ(passes, summary.passes);
        // The requested time is a lower bound; the scenario may run longer.
        EXPECT_GE(static_cast<double>(ticks) / summary.counterFrequency, 300.0);
        EXPECT_GE(summary.turnStorms, 1);
    }
}

}  // namespace
