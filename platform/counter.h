// The high-resolution performance counter: frame timing and the frame-rate caption.
#pragma once
#include <cstdint>

namespace platform {

// Current counter value in ticks; never decreases.
std::int64_t readCounter();

// Ticks per second of readCounter(); constant for the run, always > 0.
std::int64_t readCounterFrequency();

}  // namespace platform
