// Seeking in a ten-minute online replay: the first seek to its end (the whole replay looked
// through), a seek anywhere once it has been, and what the kept states cost in memory.
#pragma once
#include "bench/bench_results.h"

// Registers the seek benchmarks; the game must be started (startSimGame). The replay is written
// into the temporary folder and removed by summariseSeeking.
void registerSeekBenchmarks();

// The seek times against their budget, and the kept states' memory.
void summariseSeeking(const MedianCollector& results, ResultsPage& page);
