// The scripted platform reset whole, for the tools and benchmarks that run a plain game.
#include "platform/sim/sim_platform.h"

namespace sim {

void resetPlatform(std::int64_t ticksPerSecond, std::int32_t clientWidth,
                   std::int32_t clientHeight) {
    setCounter(0, ticksPerSecond);
    resetSoundDevice(true);
    resetInput(true, true, true, false);
    resetWindow(clientWidth, clientHeight);
    resetCursor();
    resetDataFiles();
}

}  // namespace sim
