// The performance counter on SDL's high-resolution clock.
#include <SDL.h>

#include "platform/counter.h"

namespace platform {

std::int64_t readCounter() {
    return static_cast<std::int64_t>(SDL_GetPerformanceCounter());
}

std::int64_t readCounterFrequency() {
    return static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
}

}  // namespace platform
