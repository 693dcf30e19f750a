// The replaced allocation functions. Each forwards to glibc's own (__libc_malloc and friends)
// and, while counting is on, adds one to the count and keeps the call stacks of the first few.
#include "bench/alloc_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

// Call stacks kept of the first allocations counted, and frames per stack.
constexpr int kKeptStacks = 5;
constexpr int kStackDepth = 24;

std::atomic<bool> counting{false};
std::atomic<std::int64_t> total{0};
std::atomic<std::int64_t> onCountingThread{0};
std::atomic<std::thread::id> countingThread{};

void* stacks[kKeptStacks][kStackDepth];
int stackDepths[kKeptStacks];
std::atomic<int> stacksKept{0};

// Set while this thread is inside backtrace, which may allocate itself.
thread_local bool recording = false;

void count() {
    if (!counting.load(std::memory_order_relaxed) || recording) return;
    const std::int64_t index = total.fetch_add(1, std::memory_order_relaxed);
    if (std::this_thread::get_id() == countingThread.load(std::memory_order_relaxed)) {
        onCountingThread.fetch_add(1, std::memory_order_relaxed);
    }
    if (index < kKeptStacks) {
        recording = true;
        stackDepths[index] = backtrace(stacks[index], kStackDepth);
        stacksKept.fetch_add(1);
        recording = false;
    }
}

void* allocateOrThrow(std::size_t size) {
    count();
    void* block = __libc_malloc(size == 0 ? 1 : size);
    if (!block) throw std::bad_alloc();
    return block;
}

void* allocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
    count();
    void* block = __libc_memalign(static_cast<std::size_t>(alignment), size == 0 ? 1 : size);
    if (!block) throw std::bad_alloc();
    return block;
}

}  // namespace

void startCountingAllocations() {
    // backtrace loads its unwinder at its first call; that must not happen while counting.
    void* warmUp[1];
    backtrace(warmUp, 1);
    total = 0;
    onCountingThread = 0;
    stacksKept = 0;
    countingThread = std::this_thread::get_id();
    counting = true;
}

std::int64_t stopCountingAllocations() {
    counting = false;
    return total.load();
}

std::int64_t allocationsOnCountingThread() {
    return onCountingThread.load();
}

void printFirstAllocationStacks() {
    const int kept = stacksKept.load() < kKeptStacks ? stacksKept.load() : kKeptStacks;
    for (int i = 0; i < kept; ++i) {
        static const char kHeading[] = "-- allocation during the counted frames:\n";
        if (write(STDERR_FILENO, kHeading, sizeof kHeading - 1) < 0) return;
        backtrace_symbols_fd(stacks[i], stackDepths[i], STDERR_FILENO);
    }
}

// glibc's malloc family, replaced for the whole process.
extern "C" {

void* malloc(std::size_t size) {
    count();
    return __libc_malloc(size);
}

void* calloc(std::size_t countOf, std::size_t size) {
    count();
    return __libc_calloc(countOf, size);
}

void* realloc(void* block, std::size_t size) {
    count();
    return __libc_realloc(block, size);
}

void free(void* block) {
    __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) {
    count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
    count();
    void* block = __libc_memalign(alignment, size);
    if (!block) return ENOMEM;
    *result = block;
    return 0;
}

}  // extern "C"

// The global operator new and delete, every replaceable form.
void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    count();
    return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    count();
    return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAlignedOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAlignedOrThrow(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    count();
    return __libc_memalign(static_cast<std::size_t>(alignment), size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t&) noexcept {
    count();
    return __libc_memalign(static_cast<std::size_t>(alignment), size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept {
    __libc_free(block);
}
void operator delete[](void* block) noexcept {
    __libc_free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    __libc_free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    __libc_free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    __libc_free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    __libc_free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    __libc_free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    __libc_free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    __libc_free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    __libc_free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    __libc_free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    __libc_free(block);
}
