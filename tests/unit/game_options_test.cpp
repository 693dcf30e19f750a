// The game's command line: --computer gives either seat or both to the computer; anything else
// about it is refused with a reason.
#include <gtest/gtest.h>

#include "app/game_options.h"

namespace {

struct SeatsCase {
    std::vector<std::string> arguments;
    Driver one, two;
};

TEST(GameOptionsTest, ComputerSeatsByPlayerAndSkill) {
    const SeatsCase cases[] = {
        {{}, Driver::Human, Driver::Human},
        {{"--computer", "2:normal"}, Driver::Human, Driver::Normal},
        {{"--computer", "1:hard"}, Driver::Hard, Driver::Human},
        {{"--computer", "1:hard", "--computer", "2:easy"}, Driver::Hard, Driver::Easy},
        {{"--computer", "2:easy", "--computer", "2:hard"}, Driver::Human, Driver::Hard},
    };
    for (const SeatsCase& c : cases) {
        const GameOptions options = readGameOptions(c.arguments);
        EXPECT_EQ(options.drivers[0], c.one);
        EXPECT_EQ(options.drivers[1], c.two);
    }
}

TEST(GameOptionsTest, ABadComputerSeatIsRefused) {
    const std::vector<std::string> bad[] = {
        {"--computer"},         {"--computer", "3:hard"},  {"--computer", "2:"},
        {"--computer", "2"},    {"--computer", "2:human"}, {"--computer", "2:Hard"},
        {"--computer", "hard"}, {"--computer", "2:hard "},
    };
    for (const auto& arguments : bad) {
        EXPECT_THROW(readGameOptions(arguments), GameOptionsError) << arguments.back();
    }
}

}  // namespace
