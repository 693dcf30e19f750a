// Windows makes no copy of a running process: the workers' shares are played here in turn.
#include "duel_workers.h"

DuelResult playInWorkers(DuelDriver first, DuelDriver second, int matches, std::uint64_t seed,
                         int jobs) {
    DuelResult total = {0, 0, 0, 0.0, 0, 0};
    for (int worker = 0; worker < jobs; ++worker) {
        addDuelResult(total, playShare(first, second, matches, seed, worker, jobs));
    }
    return total;
}
