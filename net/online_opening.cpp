// Opening and leaving this machine's online match: the session made fresh for hosting or
// joining, the match's start state, and the leaving that tells the other machines.
#include <algorithm>

#include "game/game_state.h"
#include "game/match_clock.h"
#include "net/host_presence.h"
#include "net/lan_games.h"
#include "net/link.h"
#include "net/logic_fingerprint.h"
#include "net/online_session.h"
#include "net/send_message.h"
#include "net/step_sounds.h"

namespace {

// Opens the link first and makes the session fresh only once that worked, then waits in Connecting
// for link events to carry it on. The match's start state is set later, when the match begins, and
// leaving undoes it all and ends in Idle.
OnlineSession& session = onlineSession;

void sendControl(std::int32_t peer, MessageKind kind) {
    Message m{};
    m.kind = kind;
    sendMessage(peer, LinkChannel::Control, m);
}

void resetSession(bool hosting, const OnlineSounds& sounds) {
    session.phase = OnlinePhase::Connecting;
    session.hosting = hosting;
    session.localPlayer = hosting ? 0 : 1;
    session.peer = -1;
    session.role = JoinRole::Player;
    session.watching = false;
    session.stepsDone = false;
    session.peerQuit = false;
    session.sounds = sounds;
    session.inputDelay = 0;
    session.peerAck = -1;
    session.peerAhead = 0;
    // Below zero, playOnlineFrame holds no clock back: the other machine has not yet reported its
    // lead.
    session.peerAheadAt = -1;
    startClockSync(session.clockSync);
    session.clockHeld = 0;
    session.lastClock = 0;
    session.lastTarget = 0;
    session.sendOldest = false;
    session.sentNewest = -1;
    session.sentAck = -1;
    session.lastSentAt = 0;
    std::fill(std::begin(session.firstSentAt), std::end(session.firstSentAt), 0);
    session.sequence = 0;
    // No step is -1, so compareHashes cannot match a hash left from an earlier match; the hashes
    // themselves need no clearing.
    std::fill(std::begin(session.ownHashSteps), std::end(session.ownHashSteps), -1);
    std::fill(std::begin(session.peerHashSteps), std::end(session.peerHashSteps), -1);
    session.malformedFromPeer = 0;
    session.silence = {};
    session.callers = {};
    clearWatchers(session.watchers);
    startWatching(session.watch);
    session.endMessage.clear();
    session.statesDiffer = false;
    session.notice.clear();
    session.fingerprint = matchFingerprint(sounds.lengthSteps);
    session.stats = {};
    session.linkQuality = {};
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
    // A port that cannot be had returns here, with the session as it was.
    if (!openHostLink(bindAddress, port, error)) return false;
    resetSession(true, sounds);
    session.settings = settings;
    startAnnouncing(port, settings.pointsToWin);
    return true;
}

bool joinOnline(const char* hostName, std::uint16_t port, const OnlineSounds& sounds,
                std::string& error, JoinRole role) {
    if (!openJoinLink(hostName, port, error)) return false;
    resetSession(false, sounds);
    // Must follow resetSession, which sets the role to Player. The settings are left alone: the
    // host's replace them before the match begins.
    session.role = role;
    return true;
}

void leaveOnline() {
    stopHostPresence();
    if (session.phase == OnlinePhase::Idle) return;
    if (session.hosting) {
        Message quit{};
        quit.kind = MessageKind::Quit;
        tellWatchers(session.watchers, quit);
    }
    // The peer is -1 while nobody has the seat and after its connection ended: then there is no
    // one to tell.
    if (session.peer >= 0) {
        sendControl(session.peer, MessageKind::Quit);
        dropLinkPeer(session.peer);
        // Sends the queued Quit before closeLink takes the connection away.
        flushLink();
    }
    closeLink();
    // A match that began has the step clock and the sound model to give back.
    if (matchClock.fixedStep) {
        stopStepSounds();
        stopRollback();
    }
    // From here serviceOnline reads no more link events, and a second leaveOnline stops at the
    // phase check above.
    session.phase = OnlinePhase::Idle;
}
