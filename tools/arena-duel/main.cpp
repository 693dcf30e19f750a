// arena-duel: the tournament. Plays matches between pairs of drivers headless and prints, per
// pairing, the first driver's wins and losses with a 95 % interval, the rounds it lost and how
// many of those it lost with more room left than its opponent (self-traps), and the time it took.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "duel.h"
#include "duel_table.h"

namespace {

// Reads the command line in full and checks it before the game starts, then plays the pairings one
// after another and prints each as a row of a Markdown table. Options may stand anywhere among the
// pairings and hold for all of them; a repeated option keeps its last value. startDuelGame has to
// succeed before the first playDuel, and stopDuelGame comes after the last. Arguments that can't
// be used end with status 2, a failed start with 1.
constexpr int kUsageStatus = 2;
constexpr int kDefaultMatches = 200;

// The pairings of the skill ladder (each driver against the one below it) and each skill
// against its yardstick bot.
const char* const kLadder[] = {"hard:normal", "normal:easy",   "easy:baseline",
                               "easy:wall",   "normal:region", "hard:territory"};

const char* usage() {
    return "usage: arena-duel [--matches N] [--seed S] [--jobs J] [FIRST:SECOND]...\n"
           "  FIRST, SECOND: easy, normal, hard, or a yardstick bot: baseline (turns at once\n"
           "  with a wall within 100 units ahead), wall (the same, pressing one frame and\n"
           "  waiting 3 more), region (every 4th frame toward the larger open region of a\n"
           "  40-unit map), territory (the move that reaches more cells first; once cut\n"
           "  apart, the larger room, hugging walls). Without pairings: hard:normal\n"
           "  normal:easy easy:baseline easy:wall normal:region hard:territory.\n"
           "  N matches per pairing (200 unless given), to 5 points, the first driver as\n"
           "  player 1 in every other match; frames of 10-25 ms drawn from seed S (1) and\n"
           "  the match's number; J worker processes (1 to 6, 1 unless given). Besides the\n"
           "  wins: the rounds the first driver lost, and its self-traps, those it lost with\n"
           "  more room left on the map than its opponent had.\n";
}

struct Pairing {
    DuelDriver first;
    DuelDriver second;
};

// Splits at the first colon, so "hard:normal" gives "hard" and "normal". On false, pairing may be
// partly filled and must not be used.
bool readPairing(const std::string& text, Pairing& pairing) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    return duelDriverNamed(text.substr(0, colon).c_str(), pairing.first) &&
           duelDriverNamed(text.substr(colon + 1).c_str(), pairing.second);
}

// The whole text must be a number: for "12x" the end pointer stops at the x. A leading minus is
// refused by hand because strtoull would accept it and wrap the value round, and empty text
// because nothing would be left over to fail on.
bool readCount(const char* text, unsigned long long& value) {
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return *text != '\0' && *text != '-' && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long long matches = kDefaultMatches;
    unsigned long long seed = 1;
    unsigned long long jobs = 1;
    std::vector<Pairing> pairings;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(usage(), stdout);
            return 0;
        }
        Pairing pairing;
        const bool valued = arg == "--matches" || arg == "--seed" || arg == "--jobs";
        // For an argument that is no option this refers to matches, which stays untouched because
        // the test of valued below comes before readCount.
        unsigned long long& value = arg == "--seed" ? seed : arg == "--jobs" ? jobs : matches;
        if (valued && i + 1 < argc && readCount(argv[i + 1], value)) {
            // Steps over the number just read, or the loop would take it for a pairing.
            ++i;
        } else if (valued || !readPairing(arg, pairing)) {
            std::fprintf(stderr, "arena-duel: cannot read \"%s\"\n%s", argv[i], usage());
            return kUsageStatus;
        } else {
            pairings.push_back(pairing);
        }
    }
    // The upper limit also keeps the later casts to int within range.
    if (matches == 0 || matches > 100000) {
        std::fprintf(stderr, "arena-duel: --matches takes 1 to 100000\n");
        return kUsageStatus;
    }
    if (jobs == 0 || jobs > kMostDuelJobs) {
        std::fprintf(stderr, "arena-duel: --jobs takes 1 to %d\n", kMostDuelJobs);
        return kUsageStatus;
    }
    if (pairings.empty()) {
        // The results of readPairing go unchecked here, since the ladder holds only names that
        // duelDriverNamed knows.
        for (const char* text : kLadder) {
            Pairing pairing;
            readPairing(text, pairing);
            pairings.push_back(pairing);
        }
    }
    if (!startDuelGame()) {
        std::fprintf(stderr, "arena-duel: the game did not start\n");
        return 1;
    }
    std::printf(
        "| pairing | matches | wins | losses | draws | win share | 95 %% interval | "
        "game time | rounds lost | self-traps | took |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---|---:|---:|---:|---:|\n");
    for (const Pairing& pairing : pairings) {
        const auto start = std::chrono::steady_clock::now();
        // Every pairing gets the same seed, so match 7 of one has the same frame lengths as match
        // 7 of another.
        const DuelResult r = playDuel(pairing.first, pairing.second, static_cast<int>(matches),
                                      seed, static_cast<int>(jobs));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const int played = static_cast<int>(matches);
        // Draws count as trials but not as wins: 120 wins, 70 losses and 10 draws make a share of
        // 60.0 %.
        const ShareInterval interval = wilsonInterval(r.wins, played);
        std::printf(
            "| %s against %s | %d | %d | %d | %d | %.1f %% | %.1f-%.1f %% | %.1f h | %d | %d | "
            "%.1f s |\n",
            duelDriverName(pairing.first), duelDriverName(pairing.second), played, r.wins, r.losses,
            r.draws, 100.0 * r.wins / played, 100.0 * interval.low, 100.0 * interval.high,
            r.gameSeconds / 3600.0, r.roundsLost, r.selfTraps, took.count());
        // Shows each row as soon as its pairing is done, even when the output goes to a file or
        // pipe.
        std::fflush(stdout);
    }
    stopDuelGame();
    return 0;
}
