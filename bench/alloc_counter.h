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

// Where the counted allocations came from: the first module (shared library) on each
// allocation's call stack that is not this program, or the program itself when every frame is
// its own (the game's code and the ImGui library linked into it).
struct AllocationSource {
    char module[256];  // the library's file name, or this program's
    bool ownProgram;   // the allocations came from this program's own code
    std::int64_t count;
};

// The sources of the allocations counted, at most kAllocationSources of them; returns how many
// were filled. Call before a library counted is unloaded (Mesa's driver goes with its context).
inline constexpr int kAllocationSources = 8;
int allocationSources(AllocationSource (&sources)[kAllocationSources]);

// Writes the call stacks of the first few allocations counted (at most a handful) to stderr.
void printFirstAllocationStacks();
