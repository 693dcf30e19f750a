// Keeping a watched run's snapshots and finding the one a seek starts from.
#include "app/run_seek.h"

#include <algorithm>

// Appends snapshots only in rising pass order, which the binary search in nearestRunSnapshot
// depends on.
bool keepRunSnapshot(RunSnapshots& snapshots, std::int64_t pass) {
    if (pass % kRunSnapshotInterval != 0) return false;
    // Passes played again after a seek back are already covered and would break the order.
    if (!snapshots.kept.empty() && snapshots.kept.back().pass >= pass) return false;
    snapshots.kept.push_back({pass, saveRunSnapshot()});
    return true;
}

const KeptRunSnapshot* nearestRunSnapshot(const RunSnapshots& snapshots, std::int64_t pass) {
    const auto after = std::upper_bound(
        snapshots.kept.begin(), snapshots.kept.end(), pass,
        [](std::int64_t wanted, const KeptRunSnapshot& kept) { return wanted < kept.pass; });
    // With 0, 240 and 480 kept, pass 479 finds 480 as `after`, so 240 is returned.
    return after == snapshots.kept.begin() ? nullptr : &*(after - 1);
}
