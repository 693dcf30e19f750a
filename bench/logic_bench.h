// The game logic of one frame (the frame sequence with drawing off) with trails of growing
// length, and its budget.
#pragma once
#include "bench/bench_results.h"

// Registers the logic benchmarks; the game must be started (startSimGame).
void registerLogicBenchmarks();

// Times per frame, the growth per segment and the budget at full trails.
void summariseLogic(const MedianCollector& results, ResultsPage& page);
