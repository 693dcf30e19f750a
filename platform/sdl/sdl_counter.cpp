// The performance counter on SDL's high-resolution clock, read once a pass (the pass boundary
// keeps the reading).
#include "platform/counter.h"
#include "platform/sdl/sdl_pass_boundary.h"

namespace platform {

std::int64_t readCounter() {
    return sdl::passCounter();
}

std::int64_t readCounterFrequency() {
    return sdl::passCounterFrequency();
}

}  // namespace platform
