// The online match's frames: this machine's inputs given to the rollback and sent, the input
// delay from the round trip, keeping the two machines' clocks level and measuring the link.
#include <algorithm>

#include "net/link.h"
#include "net/online_session.h"
#include "net/protocol.h"
#include "net/send_message.h"

namespace {

// The local input is applied at least this many steps after it was read, so that on a short trip
// it reaches the other machine before the other runs its step there: without it each machine
// would get the other's input for a step just after running the step, and correct it.
constexpr std::int32_t kLeastInputDelay = 1;

// Round trips (milliseconds) above which the local input is applied one, two, three steps later
// still, so that the other machine's corrections stay short.
constexpr std::uint32_t kDelayRoundTrips[] = {60, 140, 240};

OnlineSession& session = onlineSession;

std::int32_t delayForRoundTrip(std::uint32_t milliseconds) {
    std::int32_t delay = kLeastInputDelay;
    for (std::uint32_t roundTrip : kDelayRoundTrips) delay += milliseconds > roundTrip ? 1 : 0;
    return delay;
}

// Steps this machine runs past the other's last known input: its prediction's depth.
std::int64_t ownAhead() {
    const RollbackSession& r = session.rollback;
    return r.nextStep - 1 - r.knownThrough[1 - session.localPlayer];
}

void giveLocalInputs(const StepInput& local, std::int64_t lastStep) {
    RollbackSession& r = session.rollback;
    const int me = session.localPlayer;
    bool first = true;
    // An input the other player still lacks is never overwritten in the ring: past that the
    // local inputs wait, and with them the steps.
    const std::int64_t lastKept = session.peerAck + kInputSlots;
    while (r.knownThrough[me] < std::min(lastStep, lastKept)) {
        StepInput input = local;
        // A pause press and a camera choice belong to one step, however many steps this frame
        // covers.
        input.pause = local.pause && first;
        if (!first) input.camera = kCameraKept;
        if (!addInput(r, me, r.knownThrough[me] + 1, input)) break;
        first = false;
    }
}

// Steps of newest inputs every packet repeats: at a packet a step an input rides in this many,
// so that a lost packet or a few costs nothing.
constexpr std::int64_t kRepeatedSteps = 8;

// How long (milliseconds) past a round trip our oldest input the other player lacks may go
// unacknowledged before packets carry it again: its packets were all lost, or the acknowledgement.
constexpr std::uint32_t kAcknowledgeGrace = 50;

// Packets go at least this often (milliseconds) while the match runs, with nothing new if need
// be: after a silence, both machines waiting, the inputs the other lacks go again.
constexpr std::uint32_t kResendInterval = 100;

// Whether the oldest of our inputs the other player lacks has waited longer for its
// acknowledgement than a round trip and kAcknowledgeGrace.
bool oldestOverdue(std::int64_t newest, std::uint32_t now) {
    const std::int64_t oldest = session.peerAck + 1;
    if (oldest > newest) return false;
    const std::uint32_t waited = now - session.firstSentAt[oldest % kInputSlots];
    return waited > linkRoundTrip(session.peer) + kAcknowledgeGrace;
}

// The newest inputs the other player lacks, or every other packet the oldest it lacks when they
// are overdue. Sent when there is a new input or a new acknowledgement (at most one packet a
// step, whatever the frame rate), and after kResendInterval without one.
void sendInputs() {
    const RollbackSession& r = session.rollback;
    const int me = session.localPlayer;
    const std::int64_t newest = r.knownThrough[me];
    const std::int64_t ack = r.knownThrough[1 - me];
    const std::uint32_t now = linkMilliseconds();
    const bool news = newest != session.sentNewest || ack != session.sentAck;
    if (newest < 0 || (!news && now - session.lastSentAt < kResendInterval)) return;
    for (std::int64_t step = std::max(session.sentNewest + 1, newest - kInputSlots + 1);
         step <= newest; ++step) {
        session.firstSentAt[step % kInputSlots] = now;
    }
    session.sentNewest = newest;
    session.sentAck = ack;
    session.lastSentAt = now;
    std::int64_t first = std::max(session.peerAck + 1, newest - kRepeatedSteps + 1);
    if (session.sendOldest && oldestOverdue(newest, now)) first = session.peerAck + 1;
    session.sendOldest = !session.sendOldest;
    first = std::clamp(first, newest - kInputSlots + 1, newest);
    Message m{};
    m.kind = MessageKind::Inputs;
    m.ack = ack;
    m.senderAhead = reportedLead(session.clockSync);
    m.firstStep = first;
    m.sequence = session.sequence++;
    m.inputCount =
        static_cast<std::int32_t>(std::min<std::int64_t>(newest - first + 1, kMaxInputsPerPacket));
    for (std::int32_t i = 0; i < m.inputCount; ++i) {
        m.inputs[i] = r.inputs[me][(first + i) % kInputSlots];
    }
    sendMessage(session.peer, LinkChannel::Inputs, m);
}

}  // namespace

OnlineFrame playOnlineFrame(const StepInput& local, std::int64_t clockUnits, StepRunner run) {
    RollbackSession& r = session.rollback;
    session.inputDelay = delayForRoundTrip(linkRoundTrip(session.peer));
    const std::int64_t elapsed = std::max<std::int64_t>(0, clockUnits - session.lastClock);
    session.lastClock = clockUnits;
    // Ahead of the other machine: the clock is held back a little, so neither keeps predicting
    // the other. Only once the other machine has said how far it runs ahead.
    if (session.peerAheadAt >= 0) {
        session.clockHeld += clockHold(session.clockSync, session.peerAhead, elapsed);
    }
    const std::int64_t target =
        std::max((clockUnits - session.clockHeld) / kClockUnitsPerStep, session.lastTarget);
    giveLocalInputs(local, target - 1 + session.inputDelay);
    OnlineFrame frame{};
    frame.advance = advanceRollback(r, target, run);
    // A wait stops this machine's clock too: the steps not run are given up, not caught up.
    if (frame.advance.waiting) session.clockHeld += (target - r.nextStep) * kClockUnitsPerStep;
    session.lastTarget = r.nextStep;
    frame.waiting = frame.advance.waiting;
    noteLead(session.clockSync, ownAhead(), elapsed);
    measureLinkQuality(session.linkQuality, linkMilliseconds(), linkRoundTrip(session.peer),
                       session.inputDelay, r.stats);
    sendInputs();
    flushLink();
    return frame;
}

bool peerHasInputs(std::int64_t step) {
    return session.peerAck >= step;
}
