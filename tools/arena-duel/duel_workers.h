// A duel's matches shared among worker processes: each worker plays every jobs-th match from
// its own number on, so the total is the same however many there are.
#pragma once
#include <cstdint>

#include "duel.h"

// The matches of worker `worker` of `jobs` (0 <= worker < jobs), played in this process.
DuelResult playShare(DuelDriver first, DuelDriver second, int matches, std::uint64_t seed,
                     int worker, int jobs);

// Adds `share`'s matches, game time and lost rounds to `total`.
inline void addDuelResult(DuelResult& total, const DuelResult& share) {
    total.wins += share.wins;
    total.losses += share.losses;
    total.draws += share.draws;
    total.gameSeconds += share.gameSeconds;
    total.roundsLost += share.roundsLost;
    total.selfTraps += share.selfTraps;
}

// The duel's matches shared among `jobs` (2 to kMostDuelJobs) workers, their results added up.
// Where the system makes no copy of a running process, the shares are played here in turn.
DuelResult playInWorkers(DuelDriver first, DuelDriver second, int matches, std::uint64_t seed,
                         int jobs);
