// Counts every heap allocation the process makes while counting is on: the global operator new
// in all its forms and glibc's malloc family, replaced in the program that links this file, so
// allocations from inside SDL, Mesa and ImGui are counted too.
#pragma once
#include <cstdint>

// Starts counting from zero, on every thread.
void startCountingAllocations();

// Stops counting and returns the allocations made since startCountingAllocations.
std::int64_t stopCountingAllocations();

// Allocations counted on the thread that started the count.
std::int64_t allocationsOnCountingThread();

// Writes the call stacks of the first few allocations counted (at most a handful) to stderr.
void printFirstAllocationStacks();
