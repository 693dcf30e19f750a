// The logic's clock.
#include "game/match_clock.h"

#include "platform/counter.h"

// Zeroed, so readings come from the performance counter until fixedStep is set.
MatchClock matchClock{};

std::int64_t readFrameCounter() {
    // Units differ: steps or counter ticks.
    return matchClock.fixedStep ? matchClock.step : platform::readCounter();
}
