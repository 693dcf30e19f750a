// The online match's session.
#include "net/online_session.h"

#include <algorithm>

#include "game/match_clock.h"
#include "net/lan_games.h"
#include "net/link.h"
#include "net/online_callers.h"
#include "net/plausible_message.h"
#include "net/protocol.h"
#include "net/refusal_text.h"
#include "net/send_message.h"

OnlineSession onlineSession{};

namespace {

OnlineSession& session = onlineSession;

void refuse(std::int32_t peer, RefusalReason reason) {
    Message m{};
    m.kind = MessageKind::Refusal;
    m.refusal = reason;
    sendMessage(peer, LinkChannel::Control, m);
    dropLinkPeer(peer);
    session.stats.refusedPeers += 1;
}

constexpr const char* kPeerLeft = "The other player left the match.";
constexpr const char* kWatchOver = "The match is over.";
constexpr const char* kHostLost = "The connection to the host was lost.";

void end(const std::string& message, OnlineNews& news) {
    if (session.phase == OnlinePhase::Ended) return;
    session.phase = OnlinePhase::Ended;
    session.endMessage = message;
    news.ended = true;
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

// Every final state: once a second its hash is sent and compared. The host keeps each step's
// inputs for its watchers, and sends them its hashes too; a watcher compares its own with them.
void onFinalState(std::int64_t step, const Snapshot& after) {
    if (session.hosting) {
        const RollbackSession& r = session.rollback;
        const StepInput inputs[2] = {r.inputs[0][step % kInputSlots],
                                     r.inputs[1][step % kInputSlots]};
        recordWatchedStep(session.watchers, inputs);
    }
    if ((step + 1) % kStepsPerSecond == 0) {
        const std::uint64_t hash = snapshotHash(after);
        const std::int32_t slot = hashSlot(step);
        session.ownHashSteps[slot] = step;
        session.ownHashes[slot] = hash;
        Message m{};
        m.kind = MessageKind::StateHash;
        m.step = step;
        m.hash = hash;
        if (!session.watching) sendMessage(session.peer, LinkChannel::Control, m);
        if (session.hosting) tellWatchers(session.watchers, m);
        compareHashes(step, pendingNews);
    }
    if (session.traceSink != nullptr) session.traceSink(step, after);
}

void sendSettings(std::int32_t peer, bool watching) {
    Message settings{};
    settings.kind = MessageKind::Settings;
    settings.pointsToWin = session.settings.pointsToWin;
    settings.darkness = session.settings.darkness;
    settings.watching = watching;
    sendMessage(peer, LinkChannel::Control, settings);
}

// Watcher `w` is told the match's settings: from now on it is sent the match from step 0.
void startWatcher(Watcher& w) {
    sendSettings(w.peer, true);
    w.started = true;
}

void beginMatch(OnlineNews& news) {
    // A watcher keeps its host as long too: the players may wait out a silence of the link.
    keepLinkPeerThrough(session.peer, kLinkPatienceMilliseconds);
    startSilenceWatch(session.silence, linkMilliseconds());
    setMatchStart(session.settings, session.sounds);
    startRollback(session.rollback, session.watching ? kNoLocalPlayer : session.localPlayer,
                  onFinalState);
    session.phase = OnlinePhase::Playing;
    news.started = true;
    // The watchers that came before the match start with it.
    for (Watcher& w : session.watchers.places) {
        if (w.peer >= 0 && !w.started) startWatcher(w);
    }
}

void sendHello(std::int32_t peer) {
    Message m{};
    m.kind = MessageKind::Hello;
    m.version = kProtocolVersion;
    m.fingerprint = session.fingerprint;
    m.role = session.hosting ? JoinRole::Player : session.role;
    sendMessage(peer, LinkChannel::Control, m);
}

// The host greets every connection while it waits and while it plays; the first to greet back in
// kind takes the seat, the next ones may watch: a connection that says nothing holds no one up.
void onConnected(std::int32_t peer) {
    const bool greets = session.phase == OnlinePhase::Connecting ||
                        (session.hosting && session.phase == OnlinePhase::Playing);
    if (!greets) {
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

// The host's player is `peer`: the match starts with the host's settings. The others still
// greeting may yet watch.
void seat(std::int32_t peer, OnlineNews& news) {
    forgetCaller(session.callers, peer);
    session.peer = peer;
    session.malformedFromPeer = 0;
    sendSettings(peer, false);
    beginMatch(news);
}

// Caller `peer` said Hello in kind as `role`: the seat while it is free and wanted, else a
// watcher's place while one is free and wanted, else it is told the game is full.
void placeCaller(std::int32_t peer, JoinRole role, OnlineNews& news) {
    forgetCaller(session.callers, peer);
    if (session.phase == OnlinePhase::Connecting && role != JoinRole::Watcher) {
        seat(peer, news);
        return;
    }
    if (session.phase == OnlinePhase::Ended || role == JoinRole::Player ||
        !admitWatcher(session.watchers, peer)) {
        refuse(peer, RefusalReason::Full);
        return;
    }
    if (session.phase == OnlinePhase::Playing) startWatcher(*watcherOf(session.watchers, peer));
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
    if (session.hosting) placeCaller(peer, m.role, news);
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
                session.watching = m.watching;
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
            // A watcher has the rest of the match to show first.
            if (session.watching) {
                session.watch.hostDone = true;
                break;
            }
            // Said at once: the connection's own end may come only when ENet gives up on it.
            if (session.phase == OnlinePhase::Playing) end(kPeerLeft, news);
            break;
        case MessageKind::Inputs:
            if (session.phase == OnlinePhase::Playing) onInputs(m);
            break;
        case MessageKind::WatchedInputs:
            if (session.watching && session.phase == OnlinePhase::Playing) {
                takeWatchedInputs(session.watch, m);
            }
            break;
        case MessageKind::WatchAck:
            break;
    }
}

// What the other side may send in the match: the other player's packets, or a watched match's
// host's.
bool plausibleInMatch(const Message& m) {
    if (session.watching) return plausibleHostMessage(m, session.watch);
    return plausibleMessage(m, session.rollback, session.localPlayer);
}

void onReceived(const LinkEvent& event, OnlineNews& news) {
    // The other player, the host's callers and its watchers are listened to; a refused
    // connection's packets go unread.
    if (Watcher* w = session.hosting ? watcherOf(session.watchers, event.peer) : nullptr) {
        const WatcherPacket taken =
            takeWatcherPacket(session.watchers, *w, event.bytes, event.size, kMalformedLimit);
        session.stats.malformedPackets += taken == WatcherPacket::Taken ? 0 : 1;
        session.stats.watchersCut += taken == WatcherPacket::CutOff ? 1 : 0;
        return;
    }
    const bool player = event.peer == session.peer;
    if (!player && !(session.hosting && isGreeting(session.callers, event.peer))) return;
    if (player && !session.watching && session.phase == OnlinePhase::Playing) {
        news.resumed |= heardPeer(session.silence, linkMilliseconds(), news.silenceLength);
    }
    Message m;
    // In the match, a message no machine of it could send is as malformed as a damaged one.
    if (readMessage(event.bytes, event.size, m) &&
        (session.phase != OnlinePhase::Playing || plausibleInMatch(m))) {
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
    if (session.hosting) forgetWatcher(session.watchers, peer);
    if (peer != session.peer) return;
    session.peer = -1;
    if (session.watching) {
        // Let go by a host that sent the whole match: the rest is still to be shown.
        if (!session.watch.hostDone) end(kHostLost, news);
        return;
    }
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

OnlineNews serviceOnline() {
    OnlineNews news = pendingNews;
    pendingNews = {};
    LinkEvent event;
    // A host whose match has ended still serves its watchers the rest of it.
    const auto listening = [] {
        return session.phase != OnlinePhase::Idle &&
               (session.phase != OnlinePhase::Ended ||
                (session.hosting && watcherCount(session.watchers) > 0));
    };
    while (listening() && nextLinkEvent(event)) {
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
    if (session.hosting && session.phase != OnlinePhase::Idle) {
        session.stats.droppedStrangers += dropSilentCallers(session.callers);
    }
    if (session.hosting && session.phase != OnlinePhase::Connecting) {
        feedWatchers(session.watchers, session.phase == OnlinePhase::Ended && session.stepsDone);
    }
    if (session.watching && session.phase == OnlinePhase::Playing) {
        if (session.peer >= 0) acknowledgeWatched(session.watch, session.rollback, session.peer);
        if (watchedToTheEnd(session.watch, session.rollback)) end(kWatchOver, news);
    }
    // Deliberate: a watcher whose host goes silent just waits; only the other player is timed.
    if (!session.watching && session.phase == OnlinePhase::Playing) watchSilence(news);
    flushLink();
    const OnlinePhase phase = session.phase;
    if (session.hosting && phase != OnlinePhase::Idle && phase != OnlinePhase::Ended) {
        announceHosting(phase != OnlinePhase::Connecting,
                        watcherCount(session.watchers) == kMaxWatchers);
    }
    return news;
}

void finishSteps() {
    session.stepsDone = true;
}
