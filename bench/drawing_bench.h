// Drawn frames on the offscreen context, third person, and the budget of full trails against
// the round start.
#pragma once
#include "bench/bench_results.h"

// Registers the drawing benchmarks; the game must be started (startSimGame) on a current
// offscreen context of the client size.
void registerDrawingBenchmarks();

// Frames per second of each scene, its ratio to the empty frame, and the budget.
void summariseDrawing(const MedianCollector& results, ResultsPage& page);
