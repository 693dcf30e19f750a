// Listening as the Join dialog does, printing what it hears.
#include "game_list.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "net/lan_games.h"
#include "net/lan_link.h"

namespace {

// How often the list is looked at: the Join dialog looks once a frame.
constexpr std::chrono::milliseconds kLookEvery{10};

void printList(std::int64_t ms) {
    const LanGames& list = heardGames();
    std::printf("{\"ms\": %lld, \"games\": [", static_cast<long long>(ms));
    for (std::int32_t i = 0; i < list.count; ++i) {
        const LanGame& g = list.games[i];
        char address[16];
        addressText(g.address, address);
        // A beacon's name is printable ASCII: only a quote and a backslash need escaping.
        std::printf("%s{\"name\": \"", i == 0 ? "" : ", ");
        for (const char* c = g.beacon.name; *c != '\0'; ++c) {
            if (*c == '"' || *c == '\\') std::putchar('\\');
            std::putchar(*c);
        }
        std::printf(
            "\", \"address\": \"%s\", \"port\": %u, \"pointsToWin\": %d, "
            "\"playerIn\": %s, \"watchersFull\": %s, \"protocolVersion\": %u}",
            address, g.beacon.port, g.beacon.pointsToWin, g.beacon.playerIn ? "true" : "false",
            g.beacon.watchersFull ? "true" : "false", g.beacon.protocolVersion);
    }
    std::printf("]}\n");
    std::fflush(stdout);
}

}  // namespace

int listGames(double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    startListeningForGames();
    bool heardAny = false;
    while (Clock::now() < deadline) {
        if (listenForGames()) {
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            printList(ms.count());
            heardAny = heardAny || heardGames().count > 0;
        }
        std::this_thread::sleep_for(kLookEvery);
    }
    stopListeningForGames();
    return heardAny ? 0 : 1;
}
