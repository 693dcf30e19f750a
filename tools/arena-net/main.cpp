// arena-net: one machine of an online match without a screen. The game's start-up, logic and
// online session run on the scripted platform; the scripted players give this machine's inputs
// and the other machine's come over the network. Writes the hash of every step's final state
// and the match's numbers, so two runs can be compared.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/frame.h"
#include "app/shell_state.h"
#include "app/startup.h"
#include "game/game_state.h"
#include "game/match_clock.h"
#include "game_list.h"
#include "hostile_peer.h"
#include "input_script.h"
#include "net/host_invite.h"
#include "net/invite_code.h"
#include "net/link.h"
#include "net/online_session.h"
#include "net/peer_address.h"
#include "net/port_mapping.h"
#include "net/relay_link.h"
#include "net/sync_test.h"
#include "online/network_indicator.h"
#include "online/online_play.h"
#include "online/online_sounds.h"
#include "online/silence_notice.h"
#include "platform/sim/sim_platform.h"
#include "replay/online_replay.h"
#include "replay_play.h"
#include "step_trace.h"
#include "sync_test_run.h"

namespace {

constexpr int kExitMatchPlayed = 0;
constexpr int kExitMatchLost = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: arena-net (--host PORT [--bind ADDRESS] [--open-router [--stun HOST[:PORT]]] |\n"
    "                  --join HOST[:PORT]|CODE | --watch HOST[:PORT]|CODE)\n"
    "                 [--steps N]\n"
    "                 [--trace FILE] [--stats FILE] [--record FILE] [--timeout SECONDS]\n"
    "                 [--points 3|5|10] [--relay turn:HOST[:PORT] --relay-user NAME\n"
    "                 --relay-password WORD]\n"
    "                 [--darkness] [--pause-at STEP] [--straight-after STEP]\n"
    "                 [--send-garbage N] [--announce-fingerprint N] [--corrupt-from STEP]\n"
    "       arena-net --join HOST[:PORT] --stranger silent|refusal|damage [--timeout SECONDS]\n"
    "       arena-net --play REPLAY [--trace FILE]\n"
    "       arena-net --sync-test DEPTH [--steps N] [--points 3|5|10] [--darkness]\n"
    "                 [--pause-at STEP]\n"
    "       arena-net --list-games SECONDS\n";

// The scripted counter's ticks per second (the match's steps do not read it).
constexpr std::int64_t kTicksPerSecond = 1000000;
// The model window's client size.
constexpr std::int32_t kClientWidth = 640;
constexpr std::int32_t kClientHeight = 456;
// How long each pass of the loop sleeps: frames come at most this often.
constexpr std::chrono::milliseconds kPassPause{2};

struct Options {
    bool hosting = false;
    std::string bind;
    std::string host;
    std::uint16_t port = 0;
    bool watching = false;  // join to watch the match (--steps: the steps watched before leaving)
    std::int64_t steps = 1200;
    std::string tracePath;
    std::string statsPath;
    std::string recordPath;      // this machine's replay of the match
    std::string playPath;        // an online replay to play instead of a match
    double listSeconds = 0.0;    // listen for the local network's games so long instead; 0: not
    std::int32_t syncDepth = 0;  // the sync test's rollback in steps instead of a match; 0: none
    double timeoutSeconds = 60.0;
    std::int32_t points = 3;
    bool darkness = false;
    bool openRouter = false;   // the host asks the local router to forward its port
    std::string stunServer;    // and then this STUN server for its public address; "": none
    std::int64_t garbage = 0;  // malformed packets this machine sends during the match
    bool stranger = false;     // call the host as a stranger that never plays
    StrangerKind strangerKind = StrangerKind::Silent;
    std::int64_t fingerprint = -1;      // announced instead of the logic's own (negative: its own)
    std::int64_t corruptFrom = -1;      // from this step on the live state is disturbed every frame
    InputScript script = {-1, -1, -1};  // an online match starts in play: no resume press
};

bool readNumber(const std::string& text, std::int64_t& value) {
    try {
        std::size_t used = 0;
        value = std::stoll(text, &used);
        return used == text.size() && value >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool readOptions(const std::vector<std::string>& args, Options& o) {
    bool chosen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--darkness" || a == "--open-router") {
            (a == "--darkness" ? o.darkness : o.openRouter) = true;
            continue;
        }
        if (i + 1 == args.size()) return false;
        const std::string& v = args[++i];
        std::int64_t n = 0;
        if (a == "--host") {
            o.hosting = true;
            chosen = readPort(v, o.port);
            if (!chosen) return false;
        } else if (a == "--join" || a == "--watch") {
            o.watching = a == "--watch";
            chosen = readJoinTarget(v, o.host, o.port) == InviteReading::Read;
            if (!chosen) return false;
        } else if (a == "--stun") {
            o.stunServer = v;
        } else if (a == "--relay") {
            if (!readRelayAddress(v, relayConfig)) return false;
        } else if (a == "--relay-user") {
            relayConfig.user = v;
        } else if (a == "--relay-password") {
            relayConfig.password = v;
        } else if (a == "--bind") {
            o.bind = v;
        } else if (a == "--trace") {
            o.tracePath = v;
        } else if (a == "--stats") {
            o.statsPath = v;
        } else if (a == "--record") {
            o.recordPath = v;
        } else if (a == "--play") {
            o.playPath = v;
            chosen = true;
        } else if (a == "--sync-test" && readNumber(v, n) && n >= 1 && n <= kSyncTestMaxDepth) {
            o.syncDepth = static_cast<std::int32_t>(n);
            chosen = true;
        } else if (a == "--list-games" && readNumber(v, n) && n > 0) {
            o.listSeconds = static_cast<double>(n);
            chosen = true;
        } else if (a == "--steps" && readNumber(v, n) && n > 0) {
            o.steps = n;
        } else if (a == "--timeout" && readNumber(v, n) && n > 0) {
            o.timeoutSeconds = static_cast<double>(n);
        } else if (a == "--points" && readNumber(v, n) && (n == 3 || n == 5 || n == 10)) {
            o.points = static_cast<std::int32_t>(n);
        } else if (a == "--pause-at" && readNumber(v, n)) {
            o.script.pauseStep = n;
        } else if (a == "--announce-fingerprint" && readNumber(v, n)) {
            o.fingerprint = n;
        } else if (a == "--corrupt-from" && readNumber(v, n)) {
            o.corruptFrom = n;
        } else if (a == "--stranger" && readStrangerKind(v, o.strangerKind)) {
            o.stranger = true;
        } else if (a == "--send-garbage" && readNumber(v, n)) {
            o.garbage = n;
        } else if (a == "--straight-after" && readNumber(v, n)) {
            o.script.straightAfter = n;
        } else {
            return false;
        }
    }
    // A stranger only calls a host; only a host opens its router.
    if (o.openRouter && !o.hosting) return false;
    return chosen && (!o.stranger || (!o.hosting && !o.watching && o.playPath.empty() &&
                                      o.syncDepth == 0 && o.listSeconds == 0.0));
}

// The scripted players' moves of this run, read by nextScriptedInput.
InputScript script = {-1, -1, -1};

// This machine's scripted input for its next step.
StepInput nextScriptedInput() {
    const int me = onlineSession.localPlayer;
    return scriptedInput(script, me, onlineSession.rollback.knownThrough[me] + 1);
}

std::FILE* traceFile = nullptr;
void traceStep(std::int64_t step, const Snapshot& after) {
    if (traceFile != nullptr) writeStepTrace(traceFile, step, after);
    recordOnlineStep(step, after);
}

void startGame() {
    sim::resetPlatform(kTicksPerSecond, kClientWidth, kClientHeight);
    startUp();
}

// `began`: a match began, `toStart` seconds after the link opened, and lasted `seconds` (both 0
// when none began), the link carrying `traffic` by its end.
void writeStats(const Options& o, bool began, double seconds, double toStart,
                const LinkTraffic& traffic) {
    if (o.statsPath.empty()) return;
    std::FILE* f = std::fopen(o.statsPath.c_str(), "wb");
    if (f == nullptr) return;
    const OnlineSession& s = onlineSession;
    const RollbackStats& r = s.rollback.stats;
    const LinkQuality& q = s.linkQuality;
    const std::string indicator =
        q.seconds > 0 ? networkIndicator(q, s.localPlayer, s.settings.pointsToWin) : "";
    std::fprintf(f,
                 "{\"player\": %d, \"steps\": %lld, \"started\": %s, \"seconds\": %.3f, "
                 "\"secondsToStart\": %.3f, \"rollbacks\": %lld, "
                 "\"longestRollback\": %lld, \"rerunSteps\": %lld, \"stalls\": %lld, "
                 "\"timeSyncSteps\": %.2f, \"inputDelay\": %d, \"bytesSent\": %llu, "
                 "\"bytesReceived\": %llu, \"hashesCompared\": %lld, \"malformed\": %lld, "
                 "\"refused\": %lld, \"dropped\": %lld, \"roundTrip\": %u, "
                 "\"lossPercent\": %d, \"measuredSeconds\": %lld, \"warnedSeconds\": %lld, "
                 "\"indicator\": \"%s\", \"silences\": %lld, \"longestSilence\": %.3f, "
                 "\"watchersCut\": %lld}\n",
                 s.watching ? 0 : s.localPlayer + 1, static_cast<long long>(o.steps),
                 began ? "true" : "false", seconds, toStart, static_cast<long long>(r.rollbacks),
                 static_cast<long long>(r.longestRollback), static_cast<long long>(r.rerunSteps),
                 static_cast<long long>(r.waitingFrames), s.clockSync.heldSteps, s.inputDelay,
                 static_cast<unsigned long long>(traffic.sent),
                 static_cast<unsigned long long>(traffic.received),
                 static_cast<long long>(s.stats.hashesCompared),
                 static_cast<long long>(s.stats.malformedPackets),
                 static_cast<long long>(s.stats.refusedPeers),
                 static_cast<long long>(s.stats.droppedStrangers), q.figures.roundTrip,
                 matchLossPercent(q), static_cast<long long>(q.seconds),
                 static_cast<long long>(q.degradedSeconds), indicator.c_str(),
                 static_cast<long long>(s.silence.silences), s.silence.longest / 1000.0,
                 static_cast<long long>(s.stats.watchersCut));
    std::fclose(f);
}

// The hostile player of the tests: a hostile packet every kGarbageEvery steps from kGarbageFrom
// on.
constexpr std::int64_t kGarbageFrom = 100;
constexpr std::int64_t kGarbageEvery = 10;

// The hostile packets due by the match's next step, `sent` of `total` so far.
void sendHostilePackets(std::int64_t total, std::int64_t& sent) {
    const std::int64_t next = onlineSession.rollback.nextStep;
    const std::int64_t due = (next - kGarbageFrom) / kGarbageEvery;
    while (next >= kGarbageFrom && sent < total && sent <= due) sendHostilePacket(sent++);
}

// How much --corrupt-from raises player 1's walls each frame: a drift no one sees.
constexpr float kCorruption = 0.001f;

// Seconds a host that has played its match serves its watchers the rest at most.
constexpr double kWatcherSeconds = 10.0;

// A host's watchers are let go once they have the whole match, or after kWatcherSeconds.
void serveWatchers() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until =
        Clock::now() +
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kWatcherSeconds));
    while (!watchersCaughtUp(onlineSession.watchers) && Clock::now() < until) {
        serviceOnline();
        std::this_thread::sleep_for(kPassPause);
    }
}

// How long (seconds) a machine that has played every step stays for the other to learn it has
// all of its inputs (the packet saying so may be lost) and leave first.
constexpr double kLingerSeconds = 2.0;

// Every input of the match is here and the other machine has all of ours.
bool allInputsExchanged(std::int64_t steps) {
    const RollbackSession& r = onlineSession.rollback;
    return r.knownThrough[1 - onlineSession.localPlayer] >= steps - 1 && peerHasInputs(steps - 1);
}

// Set by SIGTERM: the run ends as at its deadline, taking its router's mapping down.
volatile std::sig_atomic_t terminated = 0;
void onTerminate(int) {
    terminated = 1;
}

// Writes the router's answer as one JSON line on the standard output once it is known, with the
// invite the host's dialog would give. `reported`: whether it was written already.
void reportRouter(bool& reported, std::uint16_t port) {
    const PortMapping m = portMapping();
    if (reported || !m.settled) return;
    reported = true;
    const char* states[] = {"off", "asking", "opened", "refused", "silent"};
    std::printf(
        "{\"router\": \"%s\", \"protocol\": \"%s\", \"publicAddress\": \"%s\", "
        "\"publicPort\": %u, \"fromStun\": %s, \"ms\": %lld, \"text\": \"%s\", \"invite\": "
        "\"%s\"}\n",
        states[static_cast<int>(m.state)], m.protocol.c_str(),
        m.publicAddress == 0 ? "" : dottedAddress(m.publicAddress).c_str(),
        static_cast<unsigned>(m.publicPort), m.fromStun ? "true" : "false",
        static_cast<long long>(m.milliseconds), portMappingText(m).c_str(),
        hostInvite(m, port).c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!readOptions(std::vector<std::string>(argv + 1, argv + argc), o)) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    if (o.stranger) return callAsStranger(o.strangerKind, o.host, o.port, o.timeoutSeconds);
    if (!o.tracePath.empty()) {
        traceFile = std::fopen(o.tracePath.c_str(), "wb");
        if (traceFile == nullptr) {
            std::fprintf(stderr, "arena-net: cannot write %s\n", o.tracePath.c_str());
            return kExitUsage;
        }
    }
    if (o.listSeconds > 0.0) return listGames(o.listSeconds);
    onlineSession.traceSink = traceStep;
    shellState.drawing = false;
    script = o.script;
    startGame();
    if (o.syncDepth > 0) {
        const int status =
            runSyncTestCommand(o.steps, o.syncDepth, {o.points, o.darkness}, o.script);
        shutDown();
        return status;
    }
    if (!o.playPath.empty()) {
        const int played = playOnlineReplayFile(o.playPath, traceFile);
        shutDown();
        if (traceFile != nullptr) std::fclose(traceFile);
        return played;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point opening = Clock::now();
    std::string error;
    const OnlineSounds sounds = onlineSounds();
    const bool opened = o.hosting ? hostOnline(o.bind.empty() ? nullptr : o.bind.c_str(), o.port,
                                               {o.points, o.darkness}, sounds, error)
                                  : joinOnline(o.host.c_str(), o.port, sounds, error,
                                               o.watching ? JoinRole::Watcher : JoinRole::Player);
    if (!opened) {
        std::fprintf(stderr, "arena-net: %s\n", error.c_str());
        return kExitMatchLost;
    }
    std::signal(SIGTERM, onTerminate);
    if (o.openRouter) startPortMapping(o.port, o.stunServer);
    bool routerReported = !o.openRouter;
    // A build that would compute differently, for the tests.
    if (o.fingerprint >= 0) onlineSession.fingerprint = static_cast<std::uint64_t>(o.fingerprint);
    const Clock::time_point deadline =
        opening + std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<double>(o.timeoutSeconds));
    Clock::time_point matchStart{};
    bool began = false;
    int status = kExitMatchLost;
    const RollbackSession& r = onlineSession.rollback;
    std::int64_t garbageSent = 0;
    Clock::time_point lingerEnd = deadline;
    // When the last step was played and what the link had carried by then: the match's figures.
    Clock::time_point playedAt{};
    LinkTraffic playedTraffic{};
    bool relayTold = false;
    while (Clock::now() < deadline && terminated == 0) {
        reportRouter(routerReported, o.port);
        const OnlineNews news = serviceOnline();
        // The other player's silences, on stderr as the window says them.
        if (news.silenced || news.resumed)
            std::fprintf(stderr, "arena-net: %s\n", silenceLine(news).c_str());
        // The address the other machine joins, once the relay has one.
        const RelayStatus relay = relayStatus();
        if (o.hosting && relay.open && !relayTold && relay.state != TurnState::Allocating) {
            relayTold = true;
            if (relay.state == TurnState::Ready) {
                std::printf("relay %s\n", relayAddressText(relay.relayed).c_str());
            } else {
                std::fprintf(stderr, "arena-net: %s\n", relay.error.c_str());
            }
            std::fflush(stdout);
        }
        if (news.started) {
            matchStart = Clock::now();
            began = true;
        }
        if (news.started && !o.recordPath.empty()) {
            startOnlineRecording(matchReplayHeader(), o.recordPath);
        }
        const OnlinePhase phase = onlineSession.phase;
        if (onlineSession.watching) {
            if (phase == OnlinePhase::Playing) {
                const std::chrono::duration<double> since = Clock::now() - matchStart;
                watchOnlineFrame(static_cast<std::int64_t>(since.count() * kStepsPerSecond),
                                 runStep);
                sendHostilePackets(o.garbage, garbageSent);
            }
            if (confirmedStep(r) >= o.steps - 1) {
                status = kExitMatchPlayed;
                playedAt = Clock::now();
                playedTraffic = linkTraffic();
                break;
            }
            if (phase == OnlinePhase::Ended) break;
            std::this_thread::sleep_for(kPassPause);
            continue;
        }
        const bool played = phase == OnlinePhase::Playing ||
                            (phase == OnlinePhase::Ended && allInputsExchanged(o.steps));
        if (phase == OnlinePhase::Ended && !played) break;
        if (status == kExitMatchPlayed &&
            (phase != OnlinePhase::Playing || Clock::now() > lingerEnd)) {
            if (o.hosting) serveWatchers();
            break;
        }
        if (played) {
            const std::chrono::duration<double> since = Clock::now() - matchStart;
            // The match's clock stops at its last step; the time it held back comes first.
            const std::int64_t clock = std::min<std::int64_t>(
                o.steps * kClockUnitsPerStep + onlineSession.clockHeld,
                static_cast<std::int64_t>(since.count() * kStepsPerSecond * kClockUnitsPerStep));
            advanceOnlineSteps(clock, nextScriptedInput);
            // A machine whose state drifts, for the tests: the state hashes must catch it.
            if (o.corruptFrom >= 0 && r.nextStep > o.corruptFrom) {
                gameState.players[0].wallHeight += kCorruption;
            }
            sendHostilePackets(o.garbage, garbageSent);
            if (status != kExitMatchPlayed && confirmedStep(r) >= o.steps - 1 &&
                allInputsExchanged(o.steps)) {
                status = kExitMatchPlayed;
                finishSteps();
                playedAt = Clock::now();
                playedTraffic = linkTraffic();
                lingerEnd = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(kLingerSeconds));
            }
        }
        std::this_thread::sleep_for(kPassPause);
    }
    using Seconds = std::chrono::duration<double>;
    const Clock::time_point matchEnd = status == kExitMatchPlayed ? playedAt : Clock::now();
    const double seconds = began ? Seconds(matchEnd - matchStart).count() : 0.0;
    const double toStart = began ? Seconds(matchStart - opening).count() : 0.0;
    if (status != kExitMatchPlayed) {
        std::fprintf(stderr, "arena-net: %s\n",
                     onlineSession.endMessage.empty() ? "the match did not finish in time"
                                                      : onlineSession.endMessage.c_str());
    }
    if (began) {
        std::fprintf(stderr, "arena-net: %s\n",
                     networkReport(onlineSession, onlineSession.rollback.nextStep).c_str());
    }
    writeStats(o, began, seconds, toStart,
               status == kExitMatchPlayed ? playedTraffic : linkTraffic());
    stopOnlineRecording(status == kExitMatchPlayed ? "arena-net played the match's last step."
                                                   : onlineSession.endMessage);
    leaveOnline();
    shutDown();
    if (traceFile != nullptr) std::fclose(traceFile);
    return status;
}
