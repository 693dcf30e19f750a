// arena-net's trace: one line per final step, "step hash score1 score2", so that two machines'
// runs, and the replays of them, can be compared line by line.
#pragma once
#include <cstdint>
#include <cstdio>

#include "net/snapshot.h"

// Writes step `step`'s line for the state `after` it to `trace`.
void writeStepTrace(std::FILE* trace, std::int64_t step, const Snapshot& after);
