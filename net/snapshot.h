// A snapshot of everything an online match carries from one step to the next: the game record,
// the logic's view of its sounds and the step clock. Restoring one and running the same steps
// again gives the same states; its hash is what both machines compare.
#pragma once
#include <cstdint>

#include "game/game_state.h"
#include "net/step_sounds.h"

struct Snapshot {
    GameState game;
    StepSounds sounds;
    std::int64_t step;  // matchClock.step: the next step to simulate from this state
};

// Copies the live match state into `into`. Allocates nothing.
void saveSnapshot(Snapshot& into);

// Makes `from` the live game record, but for its window's fields and the counter's frequency
// (viewport size, far plane), which stay as they are live.
void setMatchState(const GameState& from);

// Makes `from` the live match state, the game record as setMatchState sets it.
void restoreSnapshot(const Snapshot& from);

// A 64-bit hash of the snapshot's match state: every field the steps read or write, the trails
// up to their open segment; the window's fields and the counter's frequency left out.
std::uint64_t snapshotHash(const Snapshot& snapshot);
