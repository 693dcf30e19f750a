// The counter latched once a pass, and the messages from outside recorded as they are posted.
#include "platform/sdl/sdl_pass_boundary.h"

#include <SDL.h>

#include "platform/replay_recorder.h"

namespace {

// The counter reading of the current pass. Taken at the game's first read (start-up), then at
// the start of every pass; read by readCounter.
struct PassClock {
    bool taken = false;
    std::int64_t reading = 0;
};

PassClock passClock;

std::int64_t liveCounter() {
    return static_cast<std::int64_t>(SDL_GetPerformanceCounter());
}

void takeFirstReading() {
    passClock.taken = true;
    passClock.reading = liveCounter();
    platform::recordCounterStart(passClock.reading,
                                 static_cast<std::int64_t>(SDL_GetPerformanceFrequency()));
}

}  // namespace

namespace platform::sdl {

void beginPass() {
    if (!passClock.taken) takeFirstReading();
    // Deliberate: the counter is read once a pass, so every reading in a pass agrees (as in the
    // scenario runner) and a replay needs one number a pass to give the game the same times.
    const std::int64_t now = liveCounter();
    const std::int64_t ticks = now - passClock.reading;
    passClock.reading = now;
    recordPassStart(ticks);
}

std::int64_t passCounter() {
    if (!passClock.taken) takeFirstReading();
    return passClock.reading;
}

void deliverMessage(const Message& message) {
    recordMessage(message);
    postMessage(message);
}

}  // namespace platform::sdl
