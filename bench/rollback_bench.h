// The online match's longest correction: back to the snapshot before the oldest predicted step
// and every step of the prediction window run again, with both trails full; and its budget.
#pragma once
#include "bench/bench_results.h"

// Registers the rollback benchmark; the game must be started (startSimGame).
void registerRollbackBenchmarks();

// The time of the longest correction against its budget.
void summariseRollback(const MedianCollector& results, ResultsPage& page);
