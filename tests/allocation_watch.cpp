// The replaced operator new and delete of a test program, with the watch's counts.
#include "allocation_watch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// What operator new was asked for since the last reset; written by it on any thread.
std::atomic<std::size_t> largest{0};
std::atomic<std::size_t> total{0};

}  // namespace

void resetAllocationWatch() {
    largest = 0;
    total = 0;
}

std::size_t largestAllocation() {
    return largest.load();
}

std::size_t bytesAllocated() {
    return total.load();
}

void* operator new(std::size_t size) {
    total += size;
    std::size_t seen = largest.load();
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
// GCC sees the malloc inside the replaced operator new and warns about the free here; the pair
// is matched (this operator delete frees what that operator new allocated).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
