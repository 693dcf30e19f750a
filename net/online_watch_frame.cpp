// The watched match's frames: this machine's clock paces the steps the host has sent.
#include "net/link.h"
#include "net/online_session.h"

OnlineFrame watchOnlineFrame(std::int64_t clockStep, StepRunner run) {
    OnlineFrame frame{};
    frame.advance = watchSteps(onlineSession.watch, onlineSession.rollback, clockStep, run);
    flushLink();
    return frame;
}
