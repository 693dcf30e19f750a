// The online match's session.
#include "net/online_session.h"

#include <algorithm>

#include "game/game_state.h"
#include "game/match_clock.h"
#include "net/link.h"
#include "net/logic_fingerprint.h"
#include "net/protocol.h"
#include "net/step_sounds.h"

OnlineSession onlineSession{};

namespace {

// Round trips (milliseconds) above which the local input is applied one, two, three steps late,
// so that the other machine's corrections stay short.
constexpr std::uint32_t kDelayRoundTrips[] = {60, 140, 240};

// Keeping the clocks together. Both machines report how far they predict the other; the
// difference is twice how far one's clock is ahead, the trip's length cancelling out. The one
// ahead by more than kTimeSyncSlack steps holds back one step, at most once in
// kTimeSyncInterval steps, so that it sees the effect of a hold before it holds again.
constexpr std::int64_t kTimeSyncSlack = 1;
constexpr std::int64_t kTimeSyncInterval = 60;

OnlineSession& session = onlineSession;

void send(std::int32_t peer, LinkChannel channel, const Message& message) {
    std::uint8_t bytes[kMaxMessageBytes];
    sendOnLink(peer, channel, bytes, writeMessage(message, bytes));
}

void sendControl(std::int32_t peer, MessageKind kind) {
    Message m{};
    m.kind = kind;
    send(peer, LinkChannel::Control, m);
}

void refuse(std::int32_t peer, RefusalReason reason) {
    Message m{};
    m.kind = MessageKind::Refusal;
    m.refusal = reason;
    send(peer, LinkChannel::Control, m);
    dropLinkPeer(peer);
    session.stats.refusedPeers += 1;
}

const char* refusalText(RefusalReason reason) {
    switch (reason) {
        case RefusalReason::Version:
            return "The other machine plays another version of the game.";
        case RefusalReason::Fingerprint:
            return "The other machine's game computes differently (another build or other sound "
                   "files).";
        case RefusalReason::Full:
            break;
    }
    return "The game is full.";
}

constexpr const char* kPeerLeft = "The other player left the match.";

void end(const std::string& message, OnlineNews& news) {
    if (session.phase == OnlinePhase::Ended) return;
    session.phase = OnlinePhase::Ended;
    session.endMessage = message;
    news.ended = true;
}

// The logic's fingerprint with the sounds' lengths mixed in (FNV-1a): a sound's length decides
// the steps at which the logic sees it stop, so machines whose files differ would compute
// different matches too.
std::uint64_t matchFingerprint(const OnlineSounds& sounds) {
    constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;
    std::uint64_t h = logicFingerprint();
    for (std::int32_t length : sounds.lengthSteps) {
        h = (h ^ static_cast<std::uint32_t>(length)) * kFnvPrime;
    }
    return h;
}

void resetSession(bool hosting, const OnlineSounds& sounds) {
    session.phase = OnlinePhase::Connecting;
    session.hosting = hosting;
    session.localPlayer = hosting ? 0 : 1;
    session.peer = -1;
    session.peerQuit = false;
    session.sounds = sounds;
    session.inputDelay = 0;
    session.peerAck = -1;
    session.peerAhead = 0;
    session.peerAheadAt = -1;
    session.nextTimeSync = 0;
    session.clockHeld = 0;
    session.lastTarget = 0;
    session.sendOldest = false;
    session.sentNewest = -1;
    session.sentAck = -1;
    std::fill(std::begin(session.ownHashSteps), std::end(session.ownHashSteps), -1);
    std::fill(std::begin(session.peerHashSteps), std::end(session.peerHashSteps), -1);
    session.malformedFromPeer = 0;
    std::fill(std::begin(session.callers), std::end(session.callers), Caller{});
    session.endMessage.clear();
    session.statesDiffer = false;
    session.notice.clear();
    session.fingerprint = matchFingerprint(sounds);
    session.stats = {};
}

std::int32_t hashSlot(std::int64_t step) {
    return static_cast<std::int32_t>((step / kStepsPerSecond) % kHashSlots);
}

void compareHashes(std::int64_t step, OnlineNews& news) {
    const std::int32_t slot = hashSlot(step);
    if (session.ownHashSteps[slot] != step || session.peerHashSteps[slot] != step) return;
    if (session.ownHashes[slot] == session.peerHashes[slot]) {
        session.stats.hashesCompared += 1;
        return;
    }
    session.statesDiffer = session.phase != OnlinePhase::Ended;
    end("The two machines' matches differ from step " + std::to_string(step) +
            " on: the match is stopped.",
        news);
}

// Hashes reached from the rollback's final states between two serviceOnline calls.
OnlineNews pendingNews{};

// Every final state: once a second its hash is sent and compared.
void onFinalState(std::int64_t step, const Snapshot& after) {
    if ((step + 1) % kStepsPerSecond == 0) {
        const std::uint64_t hash = snapshotHash(after);
        const std::int32_t slot = hashSlot(step);
        session.ownHashSteps[slot] = step;
        session.ownHashes[slot] = hash;
        Message m{};
        m.kind = MessageKind::StateHash;
        m.step = step;
        m.hash = hash;
        send(session.peer, LinkChannel::Control, m);
        compareHashes(step, pendingNews);
    }
    if (session.traceSink != nullptr) session.traceSink(step, after);
}

void beginMatch(OnlineNews& news) {
    setMatchStart(session.settings, session.sounds);
    startRollback(session.rollback, session.localPlayer, onFinalState);
    session.phase = OnlinePhase::Playing;
    news.started = true;
}

void sendHello(std::int32_t peer) {
    Message m{};
    m.kind = MessageKind::Hello;
    m.version = kProtocolVersion;
    m.fingerprint = session.fingerprint;
    send(peer, LinkChannel::Control, m);
}

// The host greets every connection while it waits, and the first to greet back in kind takes
// the seat: a connection that says nothing holds no one up.
void onConnected(std::int32_t peer) {
    if (session.phase != OnlinePhase::Connecting) {
        refuse(peer, RefusalReason::Full);
        return;
    }
    sendHello(peer);
    if (session.hosting) {
        session.callers[peer] = {true, linkMilliseconds(), 0};
        return;
    }
    session.peer = peer;
    session.phase = OnlinePhase::Greeting;
    session.malformedFromPeer = 0;
}

bool greeting(std::int32_t peer) {
    return session.hosting && session.callers[peer].greeting;
}

// A caller that has not greeted and will not play: whatever it did ends its own connection only.
// `cut`: forgotten at once (it sends garbage), else told goodbye.
void dropCaller(std::int32_t peer, bool cut) {
    session.callers[peer].greeting = false;
    session.stats.droppedStrangers += 1;
    if (cut) {
        cutLinkPeer(peer);
    } else {
        dropLinkPeer(peer);
    }
}

// The callers still silent after kGreetingMilliseconds.
void dropSilentCallers() {
    if (!session.hosting || session.phase != OnlinePhase::Connecting) return;
    const std::uint32_t now = linkMilliseconds();
    for (std::int32_t peer = 0; peer < kLinkPeers; ++peer) {
        const Caller& c = session.callers[peer];
        if (c.greeting && now - c.since >= kGreetingMilliseconds) dropCaller(peer, false);
    }
}

// The host's player is `peer`: the others still greeting are told the game is full, and the
// match starts with the host's settings.
void seat(std::int32_t peer, OnlineNews& news) {
    session.callers[peer].greeting = false;
    for (std::int32_t other = 0; other < kLinkPeers; ++other) {
        if (!session.callers[other].greeting) continue;
        session.callers[other].greeting = false;
        refuse(other, RefusalReason::Full);
    }
    session.peer = peer;
    session.malformedFromPeer = 0;
    Message settings{};
    settings.kind = MessageKind::Settings;
    settings.pointsToWin = session.settings.pointsToWin;
    settings.darkness = session.settings.darkness;
    send(peer, LinkChannel::Control, settings);
    beginMatch(news);
}

// `peer`'s Hello: a caller of the host, or the joiner's host.
void onHello(std::int32_t peer, const Message& m, OnlineNews& news) {
    const bool sameVersion = m.version == kProtocolVersion;
    if (!sameVersion || m.fingerprint != session.fingerprint) {
        const RefusalReason reason =
            sameVersion ? RefusalReason::Fingerprint : RefusalReason::Version;
        const std::string why = refusalText(reason);
        refuse(peer, reason);
        if (session.hosting) {
            // The host keeps waiting for a player it can play with.
            session.callers[peer].greeting = false;
            session.notice = why;
        } else {
            end(why, news);
        }
        return;
    }
    if (session.hosting) seat(peer, news);
}

// A message of a caller of the host before its Hello. A refusal or a quit ends that connection;
// nothing else means anything before the handshake.
void onCallerMessage(std::int32_t peer, const Message& m, OnlineNews& news) {
    if (m.kind == MessageKind::Hello) {
        onHello(peer, m, news);
    } else if (m.kind == MessageKind::Refusal || m.kind == MessageKind::Quit) {
        dropCaller(peer, false);
    }
}

void onInputs(const Message& m) {
    RollbackSession& r = session.rollback;
    const int remote = 1 - session.localPlayer;
    session.peerAck =
        std::max(session.peerAck, std::min(m.ack, r.knownThrough[session.localPlayer]));
    // Packets may come out of order: the newest one's report holds.
    const std::int64_t newest = m.firstStep + m.inputCount - 1;
    if (newest > session.peerAheadAt) {
        session.peerAheadAt = newest;
        session.peerAhead = m.senderAhead;
    }
    // Inputs already known (a repeat, a replayed packet) are passed over; a gap waits for a
    // packet that carries the missing ones.
    for (std::int32_t i = 0; i < m.inputCount; ++i) {
        const std::int64_t step = m.firstStep + i;
        if (step <= r.knownThrough[remote]) continue;
        if (!addInput(r, remote, step, m.inputs[i])) break;
    }
}

void onMessage(const Message& m, OnlineNews& news) {
    switch (m.kind) {
        case MessageKind::Hello:
            if (session.phase == OnlinePhase::Greeting) onHello(session.peer, m, news);
            break;
        case MessageKind::Settings:
            if (!session.hosting && session.phase == OnlinePhase::Greeting) {
                session.settings = {m.pointsToWin, m.darkness};
                beginMatch(news);
            }
            break;
        case MessageKind::Refusal:
            end(refusalText(m.refusal), news);
            break;
        case MessageKind::StateHash:
            if (session.phase == OnlinePhase::Playing) {
                const std::int32_t slot = hashSlot(m.step);
                session.peerHashSteps[slot] = m.step;
                session.peerHashes[slot] = m.hash;
                compareHashes(m.step, news);
            }
            break;
        case MessageKind::Quit:
            session.peerQuit = true;
            // Said at once: the connection's own end may come only when ENet gives up on it.
            if (session.phase == OnlinePhase::Playing) end(kPeerLeft, news);
            break;
        case MessageKind::Inputs:
            if (session.phase == OnlinePhase::Playing) onInputs(m);
            break;
    }
}

// Whether a well-formed message of the other player is one that a machine playing this match
// could send. Its steps stay within what it can know: a final state and an acknowledgement need
// our inputs, and it never holds more of its own inputs than its ring keeps past what we have.
// Its clock report stays within the rollback's reach: at most the window past our inputs, at
// most the ring behind them.
bool plausible(const Message& m) {
    if (session.phase != OnlinePhase::Playing) return true;
    const RollbackSession& r = session.rollback;
    const std::int64_t ours = r.knownThrough[session.localPlayer];
    const std::int64_t theirs = r.knownThrough[1 - session.localPlayer];
    switch (m.kind) {
        case MessageKind::StateHash:
            return m.step <= ours;
        case MessageKind::Inputs:
            return m.ack <= ours && m.firstStep + m.inputCount - 1 <= theirs + kInputSlots &&
                   m.senderAhead >= -kInputSlots && m.senderAhead <= kPredictionWindow;
        default:
            return true;
    }
}

void onReceived(const LinkEvent& event, OnlineNews& news) {
    // The other player and the host's callers are listened to; a refused connection's packets go
    // unread.
    const bool player = event.peer == session.peer;
    if (!player && !greeting(event.peer)) return;
    Message m;
    if (readMessage(event.bytes, event.size, m) && plausible(m)) {
        if (player) {
            onMessage(m, news);
        } else {
            onCallerMessage(event.peer, m, news);
        }
        return;
    }
    session.stats.malformedPackets += 1;
    std::int32_t& malformed =
        player ? session.malformedFromPeer : session.callers[event.peer].malformed;
    malformed += 1;
    if (malformed < kMalformedLimit) return;
    if (!player) {
        dropCaller(event.peer, true);
        return;
    }
    cutLinkPeer(event.peer);
    session.peer = -1;
    end("The other machine sent damaged data: the connection was closed.", news);
}

void onDisconnected(std::int32_t peer, OnlineNews& news) {
    // The joiner's only connection never came up: nobody answered.
    if (session.phase == OnlinePhase::Connecting && !session.hosting) {
        end("No game answered.", news);
        return;
    }
    session.callers[peer].greeting = false;
    if (peer != session.peer) return;
    session.peer = -1;
    end(session.peerQuit ? kPeerLeft : "The connection to the other player was lost.", news);
}

std::int32_t delayForRoundTrip(std::uint32_t milliseconds) {
    std::int32_t delay = 0;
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

// The newest inputs, or every other packet the oldest the other player lacks when more are
// missing than one packet holds. Sent when there is a new input or a new acknowledgement: at most
// one packet a step, whatever the frame rate.
void sendInputs() {
    const RollbackSession& r = session.rollback;
    const int me = session.localPlayer;
    const std::int64_t newest = r.knownThrough[me];
    const std::int64_t ack = r.knownThrough[1 - me];
    if (newest < 0 || (newest == session.sentNewest && ack == session.sentAck)) return;
    session.sentNewest = newest;
    session.sentAck = ack;
    std::int64_t first = std::max(session.peerAck + 1, newest - kMaxInputsPerPacket + 1);
    if (session.sendOldest && newest - session.peerAck > kMaxInputsPerPacket) {
        first = session.peerAck + 1;
    }
    session.sendOldest = !session.sendOldest;
    first = std::clamp(first, newest - kInputSlots + 1, newest);
    Message m{};
    m.kind = MessageKind::Inputs;
    m.ack = ack;
    m.senderAhead = std::clamp(ownAhead(), -kLargestAdvance, kLargestAdvance);
    m.firstStep = first;
    m.inputCount =
        static_cast<std::int32_t>(std::min<std::int64_t>(newest - first + 1, kMaxInputsPerPacket));
    for (std::int32_t i = 0; i < m.inputCount; ++i) {
        m.inputs[i] = r.inputs[me][(first + i) % kInputSlots];
    }
    send(session.peer, LinkChannel::Inputs, m);
}

}  // namespace

void setMatchStart(const OnlineSettings& settings, const OnlineSounds& sounds) {
    GameState start = initialGameState();
    start.pointsToWin = settings.pointsToWin;
    start.darkness = settings.darkness;
    start.paused = false;
    setMatchState(start);
    startStepSounds(sounds.lengthSteps, sounds.mixerSlots);
}

bool hostOnline(const char* bindAddress, std::uint16_t port, const OnlineSettings& settings,
                const OnlineSounds& sounds, std::string& error) {
    if (!openHostLink(bindAddress, port, error)) return false;
    resetSession(true, sounds);
    session.settings = settings;
    return true;
}

bool joinOnline(const char* hostName, std::uint16_t port, const OnlineSounds& sounds,
                std::string& error) {
    if (!openJoinLink(hostName, port, error)) return false;
    resetSession(false, sounds);
    return true;
}

OnlineNews serviceOnline() {
    OnlineNews news = pendingNews;
    pendingNews = {};
    LinkEvent event;
    while (session.phase != OnlinePhase::Idle && session.phase != OnlinePhase::Ended &&
           nextLinkEvent(event)) {
        switch (event.kind) {
            case LinkEvent::Kind::Connected:
                onConnected(event.peer);
                break;
            case LinkEvent::Kind::Received:
                onReceived(event, news);
                break;
            case LinkEvent::Kind::Disconnected:
                onDisconnected(event.peer, news);
                break;
        }
    }
    dropSilentCallers();
    flushLink();
    return news;
}

OnlineFrame playOnlineFrame(const StepInput& local, std::int64_t clockStep, StepRunner run) {
    RollbackSession& r = session.rollback;
    session.inputDelay = delayForRoundTrip(linkRoundTrip(session.peer));
    std::int64_t target = std::max(clockStep - session.clockHeld, session.lastTarget);
    // Ahead of the other machine: hold a step back, so neither keeps predicting the other.
    const std::int64_t clockAhead = (ownAhead() - session.peerAhead) / 2;
    if (target > r.nextStep && r.nextStep >= session.nextTimeSync && clockAhead > kTimeSyncSlack) {
        target -= 1;
        session.clockHeld += 1;
        session.stats.timeSyncSteps += 1;
        session.nextTimeSync = r.nextStep + kTimeSyncInterval;
    }
    giveLocalInputs(local, target - 1 + session.inputDelay);
    OnlineFrame frame{};
    frame.advance = advanceRollback(r, target, run);
    // A wait stops this machine's clock too: the steps not run are given up, not caught up.
    if (frame.advance.waiting) session.clockHeld += target - r.nextStep;
    session.lastTarget = r.nextStep;
    frame.waiting = frame.advance.waiting;
    sendInputs();
    flushLink();
    return frame;
}

bool peerHasInputs(std::int64_t step) {
    return session.peerAck >= step;
}

void leaveOnline() {
    if (session.phase == OnlinePhase::Idle) return;
    if (session.peer >= 0) {
        sendControl(session.peer, MessageKind::Quit);
        dropLinkPeer(session.peer);
        flushLink();
    }
    closeLink();
    // A match that began has the step clock and the sound model to give back.
    if (matchClock.fixedStep) {
        stopStepSounds();
        stopRollback();
    }
    session.phase = OnlinePhase::Idle;
}
