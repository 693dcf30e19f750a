// The game's command line: --computer gives either seat or both to the computer; anything else
// about it is refused with a reason.
#include <gtest/gtest.h>

#include "settings/game_options.h"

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

struct OnlineCase {
    std::vector<std::string> arguments;
    GameOptions::Online online;
    std::string host;
    std::uint16_t port;
};

TEST(GameOptionsTest, HostingAndJoiningWithOrWithoutAPort) {
    using Online = GameOptions::Online;
    const OnlineCase cases[] = {
        {{}, Online::None, "", 0},
        {{"--host"}, Online::Host, "", 28760},
        {{"--host", "4000"}, Online::Host, "", 4000},
        // The port is optional: an option after --host is not taken for it.
        {{"--host", "--no-record"}, Online::Host, "", 28760},
        {{"--host", "--computer", "1:hard"}, Online::Host, "", 28760},
        {{"--join", "example.org"}, Online::Join, "example.org", 28760},
        {{"--join", "192.0.2.7:4000"}, Online::Join, "192.0.2.7", 4000},
        {{"--join", "[::1]:4000", "--computer", "2:easy"}, Online::Join, "::1", 4000},
        // The host's invite code: 172.32.0.1 and 28760.
        {{"--join", "5C40-002W-2RZ"}, Online::Join, "172.32.0.1", 28760},
    };
    for (const OnlineCase& c : cases) {
        const GameOptions options = readGameOptions(c.arguments);
        EXPECT_EQ(options.online, c.online);
        EXPECT_EQ(options.onlineHost, c.host);
        EXPECT_EQ(options.onlinePort, c.port);
        EXPECT_TRUE(options.askRouter);
    }
    EXPECT_FALSE(readGameOptions({"--host", "--no-router"}).askRouter);
}

TEST(GameOptionsTest, AnOnlineRunThatCannotBeIsRefused) {
    const std::vector<std::string> bad[] = {
        {"--host", "0"},
        {"--host", "65536"},
        {"--host", "port"},
        {"--join"},
        {"--join", ""},
        {"--join", "host:"},
        {"--join", "[::1"},
        // An invite code with its last symbol mistyped.
        {"--join", "5C40-002W-2RX"},
        {"--host", "--join", "example.org"},
        {"--join", "a", "--join", "b"},
        // Each machine plays one seat: its computer cannot ride the other machine's player.
        {"--host", "--computer", "2:hard"},
        {"--join", "example.org", "--computer", "1:hard"},
        {"--host", "--replay", "a.replay"},
    };
    for (const auto& arguments : bad) {
        EXPECT_THROW(readGameOptions(arguments), GameOptionsError) << arguments.back();
    }
}

}  // namespace
