// The fake performance counter: it moves only when the script says so.
#include "platform/counter.h"
#include "platform/sim/sim_platform.h"

namespace {
std::int64_t counter = 0;
std::int64_t frequency = 1000000;
}  // namespace

namespace sim {
void setCounter(std::int64_t ticks, std::int64_t ticksPerSecond) {
    counter = ticks;
    frequency = ticksPerSecond;
}
void advanceCounter(std::int64_t ticks) {
    counter += ticks;
}
}  // namespace sim

namespace platform {
std::int64_t readCounter() {
    return counter;
}
std::int64_t readCounterFrequency() {
    return frequency;
}
}  // namespace platform
