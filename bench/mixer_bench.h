// The mixer: one second of nine playing voices at the device rate.
#pragma once
#include "bench/bench_results.h"

void registerMixerBenchmarks();

// The time to mix one second and the share of one core it takes.
void summariseMixer(const MedianCollector& results, ResultsPage& page);
