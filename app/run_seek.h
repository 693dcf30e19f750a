// The snapshots kept of a watched run, a few seconds of passes apart, for seeking in it: a seek
// restores the nearest one at or before the pass sought and plays the passes on from there.
#pragma once
#include <cstdint>
#include <vector>

#include "app/run_snapshot.h"

// Passes between two kept snapshots: about 2 s of a run at 120 passes a second, so a seek plays
// at most that many passes again.
inline constexpr std::int64_t kRunSnapshotInterval = 240;

// A kept snapshot: the program's state before pass `pass` of the watched run.
struct KeptRunSnapshot {
    std::int64_t pass;
    RunSnapshot snapshot;
};

// The kept snapshots in the order of their passes.
struct RunSnapshots {
    std::vector<KeptRunSnapshot> kept;
};

// Keeps the program's state as the one before pass `pass` when `pass` is a multiple of the
// interval not kept yet. True when it kept one.
bool keepRunSnapshot(RunSnapshots& snapshots, std::int64_t pass);

// The kept snapshot nearest at or before pass `pass`; null when none is.
const KeptRunSnapshot* nearestRunSnapshot(const RunSnapshots& snapshots, std::int64_t pass);
