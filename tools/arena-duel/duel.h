// Matches between two kinds of driver, played headless on the game's own start-up, main loop
// and frames over the scripted platform, with frame lengths drawn like a real machine's.
#pragma once
#include <cstdint>

// The computer's skills in their order (Skill's values), then the yardsticks: drivers written
// apart from the computer players, each playing one simple rule.
enum class DuelDriver : std::uint8_t { Easy, Normal, Hard, Baseline, Wall, Region, Territory };

// The kind named `name` ("easy", "normal", "hard", "baseline", "wall", "region", "territory");
// false when there is none.
bool duelDriverNamed(const char* name, DuelDriver& driver);

// The name of `driver`, as duelDriverNamed takes it.
const char* duelDriverName(DuelDriver driver);

// What a run of matches gave the first driver.
struct DuelResult {
    int wins;
    int losses;
    int draws;           // both reached the points in the same frame, or the match ran too long
    double gameSeconds;  // game time of all the matches
    int roundsLost;      // rounds the first driver crashed in alone
    int selfTraps;       // of those, the rounds it crashed with more room left than its opponent
};

// Starts the game on the scripted platform, drawing off, and takes it out of the pause. Once per
// process, before any duel; false when the start-up failed.
bool startDuelGame();

// Shuts the game down after the duels.
void stopDuelGame();

// Plays `matches` matches to the game's points between `first` and `second`, `first` riding as
// player 1 in the even-numbered matches and as player 2 in the others. Each match draws its
// frame lengths (10 to 25 ms) and the computer players' choices from generators seeded with
// `seed` and the match's number, so a match plays the same whatever ran before it. `jobs`
// (1 to kMostDuelJobs) worker processes share the matches; the result is the same for any
// count. A worker that fails counts its matches as draws.
DuelResult playDuel(DuelDriver first, DuelDriver second, int matches, std::uint64_t seed, int jobs);

// The most worker processes playDuel runs at once.
inline constexpr int kMostDuelJobs = 6;
