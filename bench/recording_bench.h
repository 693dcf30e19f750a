// Recording a replay: what recording one pass costs the frame.
#pragma once
#include "bench/bench_results.h"

void registerRecordingBenchmarks();

// The time one recorded pass adds to a frame, against its budget.
void summariseRecording(const MedianCollector& results, ResultsPage& page);
