// Watching a hosted match.
#include "net/online_watching.h"

#include <algorithm>

#include "net/link.h"
#include "net/online_watchers.h"
#include "net/send_message.h"

namespace {

// Gives the rollback the received steps its input ring has room for; both players alike, so
// every step it runs has both real inputs.
void feedRollback(Watching& w, RollbackSession& r) {
    while (!w.pending.empty()) {
        // Player 0's known step stands for both, since the two inputs of a step are added
        // together.
        const std::int64_t step = r.knownThrough[0] + 1;
        if (step - confirmedStep(r) >= kInputSlots) return;
        WatchedRun& run = w.pending.front();
        addInput(r, 0, step, run.inputs[0]);
        addInput(r, 1, step, run.inputs[1]);
        // A run cut short by a full ring stays at the front with its remaining repeat for the next
        // call.
        run.repeat -= 1;
        if (run.repeat == 0) w.pending.pop_front();
    }
}

}  // namespace

void startWatching(Watching& w) {
    w.pending.clear();
    w.receivedThrough = -1;
    w.ackedThrough = -1;
    w.ackedAt = linkMilliseconds();
    w.hostDone = false;
    w.lastClock = 0;
}

bool plausibleHostMessage(const Message& m, const Watching& w) {
    switch (m.kind) {
        case MessageKind::WatchedInputs:
            // No gap and no overlap: after step 9 only a message starting at step 10 passes.
            return m.firstStep == w.receivedThrough + 1 &&
                   w.receivedThrough + watchedSteps(m) <= w.ackedThrough + kWatchAheadSteps;
        case MessageKind::Inputs:
        case MessageKind::WatchAck:
            return false;
        default:
            return true;
    }
}

void takeWatchedInputs(Watching& w, const Message& m) {
    for (std::int32_t i = 0; i < m.runCount; ++i) w.pending.push_back(m.runs[i]);
    w.receivedThrough += watchedSteps(m);
}

AdvanceOutcome watchSteps(Watching& w, RollbackSession& r, std::int64_t clockStep, StepRunner run) {
    // A clock that steps back counts as no time passed; lastClock keeps its highest value, so no
    // steps are counted twice.
    const std::int64_t elapsed = std::max<std::int64_t>(0, clockStep - w.lastClock);
    w.lastClock = std::max(w.lastClock, clockStep);
    const std::int64_t newest = w.receivedThrough + 1;
    std::int64_t target = r.nextStep + elapsed;
    // Too far behind (joined late, or this machine stalled): straight to a little behind. Once the
    // host is done nothing is held back.
    if (w.hostDone) {
        target = newest;
    } else if (newest - target > 2 * kWatchLagSteps) {
        // With a lag of 12, newest 100 and target 70 are 30 apart, more than 24, so the target
        // becomes 88.
        target = newest - kWatchLagSteps;
    }
    // The frame cap comes last, so it also bounds both jumps above.
    target = std::min({target, newest, r.nextStep + kMostWatchStepsPerFrame});
    AdvanceOutcome outcome{0, 0, false};
    while (r.nextStep < target) {
        feedRollback(w, r);
        // Feeding and running take turns because one feed stops at a full ring; the bound keeps
        // the run within received inputs.
        const AdvanceOutcome a = advanceRollback(r, std::min(target, r.knownThrough[0] + 1), run);
        outcome.run += a.run;
        // A pass that ran nothing ends the loop, which could otherwise spin without progress.
        if (a.run == 0) break;
    }
    return outcome;
}

void acknowledgeWatched(Watching& w, const RollbackSession& r, std::int32_t host) {
    const std::int64_t ran = r.nextStep - 1;
    if (ran <= w.ackedThrough) return;
    const std::uint32_t now = linkMilliseconds();
    // A report waits only while both the new steps and the time passed are small; the unsigned
    // difference survives a clock wrap.
    if (ran - w.ackedThrough < kWatchAheadSteps / 4 && now - w.ackedAt < kWatchAckMilliseconds) {
        return;
    }
    Message m{};
    m.kind = MessageKind::WatchAck;
    m.step = ran;
    sendMessage(host, LinkChannel::Control, m);
    w.ackedThrough = ran;
    w.ackedAt = now;
}

bool watchedToTheEnd(const Watching& w, const RollbackSession& r) {
    return w.hostDone && r.nextStep == w.receivedThrough + 1;
}
