// The local network's game beacons: what a host writes reads back, anything else is refused,
// and the list of games heard keeps the newest first and forgets the quiet ones.
#include "net/lan_beacon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A host's beacon with fixed figures, so that a test varies only the name and the port. The struct
// starts zeroed, which leaves watchersFull off.
Beacon beaconNamed(const char* name, std::uint16_t port = 28760) {
    Beacon b{};
    b.protocolVersion = 2;
    b.port = port;
    b.pointsToWin = 5;
    b.playerIn = true;
    // strncpy writes no terminator once the name reaches the limit, so the zeroes from Beacon b{}
    // are what end a long name.
    std::strncpy(b.name, name, kMaxBeaconNameBytes);
    return b;
}

// Writes into a buffer of the largest size, then shrinks it to the length writeBeacon returns. The
// exact length matters, because readBeacon is expected to refuse even one byte too many.
std::vector<std::uint8_t> bytesOf(const Beacon& b) {
    std::vector<std::uint8_t> bytes(kMaxBeaconBytes);
    bytes.resize(writeBeacon(b, bytes.data()));
    return bytes;
}

TEST(LanBeacon, WhatAHostWritesReadsBack) {
    struct Case {
        const char* name;
        const char* heard;
    };
    // Each byte that is not printable ASCII becomes its own '?': the two bytes of the accented
    // letter and the tab give three. The long name comes back as its first 32 characters.
    const Case cases[] = {
        {"arena-pc", "arena-pc"},
        {"", "?"},  // a nameless machine
        {"caf\xc3\xa9\tpc",
         "caf??"
         "?pc"},  // not printable ASCII
        {"a-very-long-host-name-of-forty-characters", "a-very-long-host-name-of-forty-c"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = bytesOf(beaconNamed(c.name));
        Beacon read;
        ASSERT_TRUE(readBeacon(bytes.data(), bytes.size(), read)) << c.name;
        EXPECT_STREQ(read.name, c.heard);
        EXPECT_EQ(read.port, 28760);
        EXPECT_EQ(read.pointsToWin, 5);
        EXPECT_TRUE(read.playerIn);
        EXPECT_FALSE(read.watchersFull);
        EXPECT_EQ(read.protocolVersion, 2);
    }
    // Both flags are on at once here, to show that the second does not displace the first.
    Beacon full = beaconNamed("arena");
    full.watchersFull = true;
    const std::vector<std::uint8_t> bytes = bytesOf(full);
    Beacon read;
    ASSERT_TRUE(readBeacon(bytes.data(), bytes.size(), read));
    EXPECT_TRUE(read.playerIn);
    EXPECT_TRUE(read.watchersFull);
}

TEST(LanBeacon, AnythingElseIsRefused) {
    // The cases all start from this valid beacon. Its name length byte is 5, so adding 1 makes it
    // claim a sixth byte that is not there.
    const std::vector<std::uint8_t> good = bytesOf(beaconNamed("arena"));
    struct Case {
        const char* what;
        void (*damage)(std::vector<std::uint8_t>&);
    };
    const Case cases[] = {
        {"header only", [](std::vector<std::uint8_t>& b) { b.resize(kBeaconHeaderBytes); }},
        {"a byte more", [](std::vector<std::uint8_t>& b) { b.push_back('x'); }},
        {"longer than any beacon",
         [](std::vector<std::uint8_t>& b) { b.resize(kMaxBeaconBytes + 1, 'x'); }},
        {"another magic", [](std::vector<std::uint8_t>& b) { b[0] = 'X'; }},
        {"another format", [](std::vector<std::uint8_t>& b) { b[4] = 2; }},
        {"no port", [](std::vector<std::uint8_t>& b) { b[7] = b[8] = 0; }},
        {"7 points", [](std::vector<std::uint8_t>& b) { b[9] = 7; }},
        {"an unknown flag", [](std::vector<std::uint8_t>& b) { b[10] |= 4; }},
        {"a name length of 0", [](std::vector<std::uint8_t>& b) { b[11] = 0; }},
        {"a name length past the end", [](std::vector<std::uint8_t>& b) { b[11] += 1; }},
        {"a control character", [](std::vector<std::uint8_t>& b) { b[kBeaconHeaderBytes] = '\n'; }},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so that only one thing is wrong with the bytes the reader
        // sees.
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        Beacon read;
        EXPECT_FALSE(readBeacon(bytes.data(), bytes.size(), read)) << c.what;
    }
}

TEST(LanGames, NewestFirstRefreshedInPlaceQuietOnesForgotten) {
    LanGames list{};
    clearLanGames(list);
    // The last two arguments are the sender's address and the time in milliseconds. The result
    // tells whether the list has news.
    EXPECT_TRUE(hearBeacon(list, beaconNamed("first"), 1, 0));
    EXPECT_TRUE(hearBeacon(list, beaconNamed("second"), 2, 100));
    // Another port of the same machine is another game.
    EXPECT_TRUE(hearBeacon(list, beaconNamed("second", 28770), 2, 200));
    ASSERT_EQ(list.count, 3);
    // The order is now "second" on 28770, "second" on 28760, then "first".
    EXPECT_EQ(list.games[0].beacon.port, 28770);
    EXPECT_STREQ(list.games[2].beacon.name, "first");
    // The same beacon again only keeps the game; a changed seat is news.
    EXPECT_FALSE(hearBeacon(list, beaconNamed("first"), 1, 3000));
    Beacon seatFree = beaconNamed("first");
    seatFree.playerIn = false;
    EXPECT_TRUE(hearBeacon(list, seatFree, 1, 3100));
    // Heard last, at 3100, "first" still stands at index 2: a refresh does not move a game to the
    // front.
    EXPECT_STREQ(list.games[2].beacon.name, "first");
    EXPECT_FALSE(list.games[2].beacon.playerIn);
    // The two games of machine 2 went quiet at 100 and 200 ms.
    EXPECT_FALSE(forgetStaleGames(list, 100 + kLanGameLifetimeMs));
    // The lifetime is inclusive: a game last heard at 100 survives a check at exactly 100 plus the
    // lifetime and goes one millisecond later.
    EXPECT_TRUE(forgetStaleGames(list, 101 + kLanGameLifetimeMs));
    EXPECT_EQ(list.count, 2);
    EXPECT_TRUE(forgetStaleGames(list, 201 + kLanGameLifetimeMs));
    ASSERT_EQ(list.count, 1);
    EXPECT_STREQ(list.games[0].beacon.name, "first");
}

TEST(LanGames, AFullListLetsTheOldestGo) {
    LanGames list{};
    // One machine more than the list holds, each heard a millisecond after the last. Machine 1
    // must drop out, which leaves the newest at index 0 and machine 2 at the end.
    for (std::uint32_t machine = 1; machine <= kMaxLanGames + 1; ++machine) {
        hearBeacon(list, beaconNamed(std::to_string(machine).c_str()), machine, machine);
    }
    ASSERT_EQ(list.count, kMaxLanGames);
    EXPECT_EQ(list.games[0].address, static_cast<std::uint32_t>(kMaxLanGames + 1));
    EXPECT_EQ(list.games[kMaxLanGames - 1].address, 2u);
}

}  // namespace
