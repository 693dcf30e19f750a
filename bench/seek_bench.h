// Seeking in a ten-minute online replay: looking it through as the watching begins, the
// slowest seek after that, and what the kept states cost in memory.
#pragma once
#include "bench/bench_results.h"

// Registers the seek benchmarks; the game must be started (startSimGame). The replay is written
// into the temporary folder and removed by summariseSeeking.
void registerSeekBenchmarks();

// The seek times against their budget, and the kept states' memory.
void summariseSeeking(const MedianCollector& results, ResultsPage& page);
