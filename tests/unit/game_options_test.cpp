// The game's command line: --computer gives either seat or both to the computer; anything else
// about it is refused with a reason.
#include <gtest/gtest.h>

#include "settings/game_options.h"

namespace {

// The arguments as the reader gets them, without the program's name, and the drivers expected for
// the two seats.
struct SeatsCase {
    std::vector<std::string> arguments;
    Driver one, two;
};

// A seat that is not named stays with Human, and when one seat is named twice the later option
// wins: "2:easy" and then "2:hard" gives Hard.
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
        // Players count from 1 on the command line but from 0 in the array, so "2:normal" must
        // show up in drivers[1].
        EXPECT_EQ(options.drivers[0], c.one);
        EXPECT_EQ(options.drivers[1], c.two);
    }
}

TEST(GameOptionsTest, ABadComputerSeatIsRefused) {
    // The form is a seat of 1 or 2, a colon and a skill, matched exactly: a capital letter or a
    // trailing space is refused. "human" is refused as well, although Human is a Driver; that seat
    // is had by leaving the option out.
    const std::vector<std::string> bad[] = {
        {"--computer"},         {"--computer", "3:hard"},  {"--computer", "2:"},
        {"--computer", "2"},    {"--computer", "2:human"}, {"--computer", "2:Hard"},
        {"--computer", "hard"}, {"--computer", "2:hard "},
    };
    for (const auto& arguments : bad) {
        // The last argument labels the failing row. back() needs a list that is not empty, so a
        // row without arguments cannot go in this table.
        EXPECT_THROW(readGameOptions(arguments), GameOptionsError) << arguments.back();
    }
}

struct OnlineCase {
    std::vector<std::string> arguments;
    GameOptions::Online online;
    std::string host;
    // 28760 is expected where hosting or joining names no port, and 0 where the run is not online.
    std::uint16_t port;
};

TEST(GameOptionsTest, HostingAndJoiningWithOrWithoutAPort) {
    using Online = GameOptions::Online;
    // The host stays empty when hosting. When joining, a port after the colon is split off, and an
    // IPv6 address needs brackets to set its own colons apart: "[::1]:4000" gives host "::1" and
    // port 4000.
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
        // Asking the router is the default in every row, even the one that is not online; only the
        // separate check below passes --no-router.
        EXPECT_TRUE(options.askRouter);
    }
    EXPECT_FALSE(readGameOptions({"--host", "--no-router"}).askRouter);
}

TEST(GameOptionsTest, TheRelayWithItsCredentials) {
    const GameOptions options =
        readGameOptions({"--join", "203.0.113.5:49160", "--relay", "turn:relay.test:3479",
                         "--relay-user", "arena", "--relay-password", "a:b@c"});
    // The "turn:" prefix is required but not kept in the host. The password is an argument of its
    // own, so its ':' and '@' must come through untouched and not be read as separators.
    EXPECT_EQ(options.relayHost, "relay.test");
    EXPECT_EQ(options.relayPort, 3479);
    EXPECT_EQ(options.relayUser, "arena");
    EXPECT_EQ(options.relayPassword, "a:b@c");
    // Without a port the relay gets 3478, the standard TURN port, and it is accepted without a
    // user or password.
    EXPECT_EQ(readGameOptions({"--host", "--relay", "turn:relay.test"}).relayPort, 3478);
}

TEST(GameOptionsTest, AnOnlineRunThatCannotBeIsRefused) {
    // Ports run from 1 to 65535, so 0 and 65536 are the first values outside; 65536 would wrap to
    // 0 in the 16-bit port. A colon with no port after it is refused and does not fall back to the
    // default. For the computer's seat, the host goes with seat 1 and the joiner with seat 2, the
    // pairs the table of accepted runs holds.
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
        {"--host", "--relay", "relay.test"},
        {"--host", "--relay", "turn:relay.test:0"},
        {"--host", "--relay"},
        {"--host", "--relay-user", "arena"},
    };
    for (const auto& arguments : bad) {
        // Another exception type fails the row just as no exception does, so each refusal has to
        // come out as GameOptionsError.
        EXPECT_THROW(readGameOptions(arguments), GameOptionsError) << arguments.back();
    }
}

// The export's arguments go on as they were given, --size wherever it stood; the export itself
// checks their values (tests/video).
TEST(GameOptionsTest, AVideoExportKeepsItsArguments) {
    using Arguments = std::vector<std::string>;
    // The option --export-video itself is dropped and the two file names come first, so a leading
    // --size moves behind them. With no export the list stays empty.
    const struct {
        Arguments given;
        Arguments kept;
    } cases[] = {
        {{"--export-video", "a.jsonl", "a.webm"}, {"a.jsonl", "a.webm"}},
        {{"--export-video", "a.jsonl", "a.mp4", "--size", "640x360"},
         {"a.jsonl", "a.mp4", "--size", "640x360"}},
        {{"--size", "640x360", "--export-video", "a.jsonl", "a.mp4"},
         {"a.jsonl", "a.mp4", "--size", "640x360"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // The count labels the row because one list is empty and has no last argument to show;
        // both --size rows print 5.
        EXPECT_EQ(readGameOptions(c.given).exportArguments, c.kept) << c.given.size();
    }
}

TEST(GameOptionsTest, AVideoExportWithOtherOptionsIsRefused) {
    // An export needs exactly its two files, and --size needs both a value and an export to belong
    // to. Options for playing, such as --no-record and --replay, are refused beside it, before or
    // after, and so is a second export.
    const std::vector<std::string> bad[] = {
        {"--export-video"},
        {"--export-video", "a.jsonl"},
        {"--size", "640x360"},
        {"--size"},
        {"--export-video", "a.jsonl", "a.webm", "--size"},
        {"--export-video", "a.jsonl", "a.webm", "--no-record"},
        {"--replay", "b.jsonl", "--export-video", "a.jsonl", "a.webm"},
        {"--export-video", "a.jsonl", "a.webm", "--export-video", "b.jsonl", "b.webm"},
    };
    for (const auto& arguments : bad) {
        EXPECT_THROW(readGameOptions(arguments), GameOptionsError) << arguments.back();
    }
}

}  // namespace
