// The online match's session.
#include "net/online_session.h"

#include <algorithm>

#include "game/game_state.h"
#include "game/match_clock.h"
#include "net/host_presence.h"
#include "net/lan_games.h"
#include "net/link.h"
#include "net/logic_fingerprint.h"
#include "net/online_callers.h"
#include "net/plausible_message.h"
#include "net/protocol.h"
#include "net/send_message.h"
#include "net/step_sounds.h"

OnlineSession onlineSession{};

namespace {

OnlineSession& session = onlineSession;

void sendControl(std::int32_t peer, MessageKind kind) {
    Message m{};
    m.kind = kind;
    sendMessage(peer, LinkChannel::Control, m);
}

void refuse(std::int32_t peer, RefusalReason reason) {
    Message m{};
    m.kind = MessageKind::Refusal;
    m.refusal = reason;
    sendMessage(peer, LinkChannel::Control, m);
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
    startClockSync(session.clockSync);
    session.clockHeld = 0;
    session.lastClock = 0;
    session.lastTarget = 0;
    session.sendOldest = false;
    session.sentNewest = -1;
    session.sentAck = -1;
    session.sequence = 0;
    std::fill(std::begin(session.ownHashSteps), std::end(session.ownHashSteps), -1);
    std::fill(std::begin(session.peerHashSteps), std::end(session.peerHashSteps), -1);
    session.malformedFromPeer = 0;
    session.callers = {};
    session.endMessage.clear();
    session.statesDiffer = false;
    session.notice.clear();
    session.fingerprint = matchFingerprint(sounds.lengthSteps);
    session.stats = {};
    session.linkQuality = {};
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
        sendMessage(session.peer, LinkChannel::Control, m);
        compareHashes(step, pendingNews);
    }
    if (session.traceSink != nullptr) session.traceSink(step, after);
}

void beginMatch(OnlineNews& news) {
    keepLinkPeerThrough(session.peer, kLinkPatienceMilliseconds);
    startSilenceWatch(session.silence, linkMilliseconds());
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
    sendMessage(peer, LinkChannel::Control, m);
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
        addCaller(session.callers, peer);
        return;
    }
    session.peer = peer;
    session.phase = OnlinePhase::Greeting;
    session.malformedFromPeer = 0;
}

// A caller that has not greeted and will not play: it is dropped, and the host goes on waiting.
void dropStranger(std::int32_t peer, bool cut) {
    dropCaller(session.callers, peer, cut);
    session.stats.droppedStrangers += 1;
}

// The host's player is `peer`: the others still greeting are told the game is full, and the
// match starts with the host's settings.
void seat(std::int32_t peer, OnlineNews& news) {
    forgetCaller(session.callers, peer);
    for (std::int32_t other = 0; other < kLinkPeers; ++other) {
        if (!isGreeting(session.callers, other)) continue;
        forgetCaller(session.callers, other);
        refuse(other, RefusalReason::Full);
    }
    session.peer = peer;
    session.malformedFromPeer = 0;
    Message settings{};
    settings.kind = MessageKind::Settings;
    settings.pointsToWin = session.settings.pointsToWin;
    settings.darkness = session.settings.darkness;
    sendMessage(peer, LinkChannel::Control, settings);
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
            forgetCaller(session.callers, peer);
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
        dropStranger(peer, false);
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
    notePeerPacket(session.linkQuality, m.sequence);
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

void onReceived(const LinkEvent& event, OnlineNews& news) {
    // The other player and the host's callers are listened to; a refused connection's packets go
    // unread.
    const bool player = event.peer == session.peer;
    if (!player && !(session.hosting && isGreeting(session.callers, event.peer))) return;
    if (player && session.phase == OnlinePhase::Playing) {
        news.resumed |= heardPeer(session.silence, linkMilliseconds(), news.silenceLength);
    }
    Message m;
    // In the match, a message no machine of it could send is as malformed as a damaged one.
    if (readMessage(event.bytes, event.size, m) &&
        (session.phase != OnlinePhase::Playing ||
         plausibleMessage(m, session.rollback, session.localPlayer))) {
        if (player) {
            onMessage(m, news);
        } else {
            onCallerMessage(event.peer, m, news);
        }
        return;
    }
    session.stats.malformedPackets += 1;
    std::int32_t& malformed =
        player ? session.malformedFromPeer : session.callers.byPeer[event.peer].malformed;
    malformed += 1;
    if (malformed < kMalformedLimit) return;
    if (!player) {
        dropStranger(event.peer, true);
        return;
    }
    cutLinkPeer(event.peer);
    session.peer = -1;
    end("The other machine sent damaged data: the connection was closed.", news);
}

void onDisconnected(std::int32_t peer, OnlineNews& news) {
    // The joiner's only connection never came up: nobody answered.
    if (session.phase == OnlinePhase::Connecting && !session.hosting) {
        const std::string failure = linkFailure();
        end(failure.empty() ? "No game answered." : failure, news);
        return;
    }
    forgetCaller(session.callers, peer);
    if (peer != session.peer) return;
    session.peer = -1;
    end(session.peerQuit ? kPeerLeft : "The connection to the other player was lost.", news);
}

// A silent other player is waited for up to kSilenceLimitMilliseconds: then it is lost.
void watchSilence(OnlineNews& news) {
    const SilenceChange change = checkSilence(session.silence, linkMilliseconds());
    if (change == SilenceChange::Began) news.silenced = true;
    if (change != SilenceChange::TooLong) return;
    cutLinkPeer(session.peer);
    onDisconnected(session.peer, news);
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
    startAnnouncing(port, settings.pointsToWin);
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
    if (session.hosting && session.phase == OnlinePhase::Connecting) {
        session.stats.droppedStrangers += dropSilentCallers(session.callers);
    }
    if (session.phase == OnlinePhase::Playing) watchSilence(news);
    flushLink();
    const OnlinePhase phase = session.phase;
    if (session.hosting && phase != OnlinePhase::Idle && phase != OnlinePhase::Ended) {
        announceHosting(phase != OnlinePhase::Connecting);
    }
    return news;
}

void leaveOnline() {
    stopHostPresence();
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
