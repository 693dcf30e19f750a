// Watching operator new in a test program: the largest single request and the bytes asked for
// since the last reset. The program that links allocation_watch.cpp has its operator new
// replaced; it only watches, the memory comes from malloc.
#pragma once
#include <cstddef>

// Forgets what was watched so far.
void resetAllocationWatch();

// The largest single request since the last reset, in bytes.
std::size_t largestAllocation();

// The bytes of every request since the last reset together.
std::size_t bytesAllocated();
