// trig-accuracy: checks the game's sine and cosine against the quadruple precision reference on
// many random arguments of the game's ranges, and counts where the C library's sin and cos
// round differently. Prints one line per range; exits 1 when the game's values ever differ
// from the reference.
// Usage: trig-accuracy [ARGUMENTS] [THREADS]   (default 100000000 arguments on 5 threads)
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "game/exact_trig.h"
#include "tests/trig_reference.h"

namespace {

constexpr long long kDefaultArguments = 100000000;
constexpr int kDefaultThreads = 5;

// The mismatches printed per range, at most.
constexpr long long kShownMismatches = 5;

// What one range's arguments gave (each argument counts its sine and its cosine).
struct Tally {
    std::atomic<long long> values{0};
    std::atomic<long long> undecided{0};       // the reference cannot tell
    std::atomic<long long> wrong{0};           // ours differ from the reference
    std::atomic<long long> libraryDiffers{0};  // the C library's differ from ours
    std::atomic<long long> libraryWrong{0};    // ... and from the reference
};

void check(double x, double ours, double library, double reference, bool decided, const char* name,
           Tally& tally) {
    tally.values += 1;
    if (!decided) {
        tally.undecided += 1;
        return;
    }
    if (ours != reference && tally.wrong++ < kShownMismatches) {
        std::printf("MISMATCH %s(%a) = %a, reference %a\n", name, x, ours, reference);
    }
    if (library != ours) {
        tally.libraryDiffers += 1;
        if (library != reference) tally.libraryWrong += 1;
    }
}

void checkRange(TrigRange range, long long count, unsigned seed, Tally& tally) {
    std::mt19937_64 random(seed);
    for (long long i = 0; i < count; ++i) {
        const double x = randomArgument(range, random);
        const SineCosine ours = exactSinCos(x);
        bool sineDecided = false, cosineDecided = false;
        const double sine = referenceSin(x, sineDecided);
        const double cosine = referenceCos(x, cosineDecided);
        check(x, ours.sine, std::sin(x), sine, sineDecided, "sin", tally);
        check(x, ours.cosine, std::cos(x), cosine, cosineDecided, "cos", tally);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long long arguments = argc > 1 ? std::atoll(argv[1]) : kDefaultArguments;
    const int threads = argc > 2 ? std::atoi(argv[2]) : kDefaultThreads;
    if (arguments <= 0 || threads <= 0) {
        std::fprintf(stderr, "usage: trig-accuracy [ARGUMENTS] [THREADS]\n");
        return 2;
    }
    constexpr int kRanges = sizeof(kTrigRanges) / sizeof(kTrigRanges[0]);
    std::vector<Tally> tallies(kRanges);
    std::vector<std::thread> workers;
    const long long perWorker = arguments / kRanges / threads;
    for (int r = 0; r < kRanges; ++r) {
        for (int t = 0; t < threads; ++t) {
            const unsigned seed = static_cast<unsigned>(1000 * r + t + 1);
            workers.emplace_back(checkRange, kTrigRanges[r], perWorker, seed, std::ref(tallies[r]));
        }
    }
    for (std::thread& worker : workers) worker.join();

    long long wrong = 0;
    for (int r = 0; r < kRanges; ++r) {
        const Tally& t = tallies[r];
        std::printf(
            "%-18s %lld values: %lld differ from the reference, %lld undecided; the C "
            "library differs on %lld (%lld of them wrong)\n",
            trigRangeName(kTrigRanges[r]), t.values.load(), t.wrong.load(), t.undecided.load(),
            t.libraryDiffers.load(), t.libraryWrong.load());
        wrong += t.wrong;
    }
    return wrong == 0 ? 0 : 1;
}
