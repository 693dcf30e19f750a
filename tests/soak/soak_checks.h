// The soak's checks of an arena-sim trace, line by line: values that must stay finite and in
// range over hours of play, and the figures a soak reports (passes, game time, rounds, matches).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/game_state.h"

namespace soak {

inline constexpr std::int64_t kMaxHeadIndex = kTrailCapacity - 1;  // a trail's last entry

// Problems in one pass object: a number that is not finite, a player outside the arena, a
// trail index out of range, a score above pointsToWin, a missing field. Empty when sound.
std::vector<std::string> checkPass(const nlohmann::json& pass);

// What a trace showed, counted over its pass lines.
struct TraceFigures {
    std::int64_t passes = 0;
    std::int64_t renderedPasses = 0;
    std::int64_t pausedPasses = 0;
    std::int64_t rounds = 0;   // rounds whose crash was scored
    std::int64_t matches = 0;  // matches won (a frame where a player's hasWon rose)
    std::int64_t maxHeadIndex[2] = {0, 0};
    double gameSeconds = 0.0;    // counter time at the last pass since program start
    bool closed = false;         // the closing object was read
    std::int64_t exitCode = -1;  // its "exit" code; -1 for {"end": true} or none
};

// Reads a trace one line at a time and checks every line.
class TraceChecker {
   public:
    // The counter's start value and frequency (ticks per second) of the scenario's header.
    TraceChecker(std::int64_t counterStart, std::int64_t counterFrequency);

    // Checks one output line. Lines after the closing object, or not JSON, are problems.
    void addLine(const std::string& text);

    // Checks what only the end shows: the closing object is there.
    void finish();

    const TraceFigures& figures() const { return figures_; }

    // Every problem found so far, each naming its line (first 50 kept), and how many in all.
    const std::vector<std::string>& problems() const { return problems_; }
    std::int64_t problemCount() const { return problemCount_; }

   private:
    void report(const std::string& problem);

    std::int64_t counterStart_;
    std::int64_t counterFrequency_;
    TraceFigures figures_;
    std::int64_t lineNumber_ = 0;
    bool roundOpen_ = true;
    bool anyWon_ = false;
    std::vector<std::string> problems_;
    std::int64_t problemCount_ = 0;
};

}  // namespace soak
