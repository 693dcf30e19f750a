// Random arena-sim scenarios for soak runs: turns, looks, zooms, menu commands, pauses and
// resizes, drawn from a seeded generator so that a seed always gives the same file.
#pragma once
#include <cstdint>
#include <ostream>

namespace scenario {

// A small seeded generator (splitmix64): the same seed gives the same sequence on every build.
class SplitMix64 {
   public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

    // The next 64 random bits.
    std::uint64_t next();

    // A number in lo..hi, both included; lo when hi < lo.
    std::int64_t between(std::int64_t lo, std::int64_t hi);

    // True with the given chance, 0..1.
    bool chance(double probability);

   private:
    std::uint64_t state_;
};

struct ScenarioOptions {
    std::uint64_t seed = 1;
    double gameSeconds = 180.0;  // counter time the scenario covers before the game is quit
};

// What a written scenario covers, counted while writing it.
struct ScenarioSummary {
    std::int64_t lines = 0;             // scenario lines, header included
    std::int64_t passes = 0;            // main-loop passes the lines stand for
    std::int64_t counterFrequency = 0;  // ticks per second
    std::int64_t counterStart = 0;      // counter value at program start
    std::int64_t ticks = 0;             // counter ticks the passes cover
    std::int64_t lastLineRepeat = 0;    // passes of the last line, the one with the quit
    std::int64_t turnStorms = 0;        // runs of rapid turns meant to fill a trail
    bool joystick = false;              // whether player 2 has a joystick in this scenario
};

// Writes a scenario (JSON Lines: a header, then passes) covering at least gameSeconds of counter
// time and ending with a quit (F1, the Exit command or the close box) and enough passes to
// handle it. Never quits earlier.
ScenarioSummary writeScenario(const ScenarioOptions& options, std::ostream& out);

}  // namespace scenario
