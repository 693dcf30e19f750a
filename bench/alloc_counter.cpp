// The replaced allocation functions. Each forwards to glibc's own (__libc_malloc and friends)
// and, while counting is on, adds one to the count and keeps the call stacks of the first few.
#include "bench/alloc_counter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

extern "C" {
// Replaces the C and C++ allocation entry points and attributes what they are asked for. Each
// allocating entry calls count() first and then one of these glibc functions directly; going
// through the replaced malloc instead would recurse or count a request twice. count() feeds one
// set of process-wide atomics and tables from whichever thread allocates. startCountingAllocations
// clears them, and the reading functions report what has gathered since, so they are meant to be
// called after stopCountingAllocations and before the next start.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

// Call stacks kept of the first allocations counted, and frames per stack.
constexpr int kKeptStacks = 5;
// Shorter than kSourceDepth: up to 32 frames are searched for the module, but only the innermost
// 24 are kept for printing.
constexpr int kStackDepth = 24;

std::atomic<bool> counting{false};
std::atomic<std::int64_t> total{0};
std::atomic<std::int64_t> onCountingThread{0};
std::atomic<std::thread::id> countingThread{};

void* stacks[kKeptStacks][kStackDepth];
int stackDepths[kKeptStacks];
std::atomic<int> stacksKept{0};

// Allocations counted by the module they came from (a dli_fname of the loader), in the order
// the modules were first seen; modules beyond the table are counted in the total only.
constexpr int kSourceDepth = 32;
// Slots fill from the front and are not emptied during a count, so the first null ends the used
// part. Modules are compared by pointer, not by the text of their names.
std::atomic<const char*> sourceModules[kAllocationSources];
std::atomic<std::int64_t> sourceCounts[kAllocationSources];
const char* ownModule = nullptr;

// Set while this thread is inside backtrace, which may allocate itself.
thread_local bool recording = false;

// Runs on every allocation, so it leaves at once while counting is off. An allocation that
// backtrace or dladdr makes on this thread finds `recording` set and leaves too, which prevents
// endless recursion and keeps the counter's own work out of the total.
void count() {
    if (!counting.load(std::memory_order_relaxed) || recording) return;
    // fetch_add returns the value before the addition, so each allocation gets its own index, and
    // two threads that both land below kKeptStacks write different rows of `stacks`.
    const std::int64_t index = total.fetch_add(1, std::memory_order_relaxed);
    if (std::this_thread::get_id() == countingThread.load(std::memory_order_relaxed)) {
        onCountingThread.fetch_add(1, std::memory_order_relaxed);
    }
    recording = true;
    void* frames[kSourceDepth];
    const int depth = backtrace(frames, kSourceDepth);
    if (index < kKeptStacks) {
        std::memcpy(stacks[index], frames, sizeof(void*) * std::min(depth, kStackDepth));
        stackDepths[index] = std::min(depth, kStackDepth);
        stacksKept.fetch_add(1);
    }
    // Frames run from the innermost outwards, and the first one outside this program names the
    // source. If no such frame is found among those captured, the allocation stays charged to the
    // program itself.
    const char* module = ownModule;
    for (int i = 0; i < depth; ++i) {
        Dl_info info;
        if (dladdr(frames[i], &info) != 0 && info.dli_fname != ownModule) {
            module = info.dli_fname;
            break;
        }
    }
    for (int i = 0; i < kAllocationSources; ++i) {
        const char* expected = nullptr;
        // The exchange claims an empty slot. When it fails, it loads the slot's present module
        // into `expected`, so the second test recognises a slot already held by this module. With
        // slot 0 held by another library and slot 1 empty, slot 0 fails both tests and slot 1 is
        // claimed. With all slots held by others, only the total grows.
        if (sourceModules[i].compare_exchange_strong(expected, module) || expected == module) {
            sourceCounts[i].fetch_add(1);
            break;
        }
    }
    recording = false;
}

// A request for 0 bytes asks for 1, because operator new must return a non-null pointer even then;
// null therefore means failure. The request is counted before it is tried, so a failed one counts
// as well.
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
    Dl_info own;
    // The address of a function in this program yields the loader's name pointer for it, which
    // count() compares with the pointer found for each frame.
    if (dladdr(reinterpret_cast<void*>(&startCountingAllocations), &own) != 0) {
        ownModule = own.dli_fname;
    }
    for (int i = 0; i < kAllocationSources; ++i) {
        sourceModules[i] = nullptr;
        sourceCounts[i] = 0;
    }
    total = 0;
    onCountingThread = 0;
    stacksKept = 0;
    countingThread = std::this_thread::get_id();
    // Switched on last, once the warm-up is over and the tables are clear, so that neither shows
    // up in the new count.
    counting = true;
}

// Only the switch changes here: the totals, sources and stacks stay readable until the next start
// clears them.
std::int64_t stopCountingAllocations() {
    counting = false;
    return total.load();
}

std::int64_t allocationsOnCountingThread() {
    return onCountingThread.load();
}

int allocationSources(AllocationSource (&sources)[kAllocationSources]) {
    int filled = 0;
    for (int i = 0; i < kAllocationSources; ++i) {
        const char* module = sourceModules[i].load();
        // Slots are claimed in order, so nothing follows the first empty one.
        if (!module) break;
        AllocationSource& source = sources[filled++];
        // The name is copied, cut to 255 characters if longer, so the result no longer depends on
        // the loader's string.
        std::snprintf(source.module, sizeof source.module, "%s", module);
        source.ownProgram = module == ownModule;
        source.count = sourceCounts[i].load();
    }
    return filled;
}

// Writes straight to the file descriptor; backtrace_symbols_fd, unlike backtrace_symbols, does not
// call malloc for its text.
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

// Counts as one allocation whether the block grows in place or moves.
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
    // The error is the return value, and `*result` is left untouched on failure.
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
// The nothrow forms report failure by returning null instead of throwing.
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
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    count();
    return __libc_memalign(static_cast<std::size_t>(alignment), size == 0 ? 1 : size);
}
// Every form of delete ends in the same call, since glibc frees aligned and ordinary blocks alike;
// the size and alignment arguments are not needed.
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
