// The sines and cosines of one frame of the logic: the game's own exactSinCos against the C
// library's sin and cos, and the budget of what they add to a frame.
#pragma once
#include "bench/bench_results.h"

// Registers the trigonometry benchmarks.
void registerTrigBenchmarks();

// Nanoseconds per sine-and-cosine pair for both, the extra per frame and its budget.
void summariseTrig(const MedianCollector& results, ResultsPage& page);
