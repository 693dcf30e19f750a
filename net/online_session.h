// One machine's side of an online match: connecting, the handshake, the host's settings, the
// inputs both ways with their acknowledgements, the input delay, keeping the two clocks
// together, the state hashes once a second, and the end of the match with its message.
#pragma once
#include <cstdint>
#include <string>

#include "net/clock_sync.h"
#include "net/link_quality.h"
#include "net/online_callers.h"
#include "net/online_watchers.h"
#include "net/online_watching.h"
#include "net/peer_silence.h"
#include "net/rollback.h"

// Malformed packets a peer may send before it is cut off: the other player, or a connection to the
// host that has not greeted yet.
inline constexpr std::int32_t kMalformedLimit = 20;

// State hashes of each side kept for comparing: a few seconds' worth.
inline constexpr std::int32_t kHashSlots = 8;

enum class OnlinePhase {
    Idle,        // no online match
    Connecting,  // the host listens for its other player and greets who calls; the joiner waits
    Greeting,    // the joiner is connected to the host; the handshake is under way
    Playing,     // the match runs (or is watched)
    Ended,       // over: endMessage says why
};

// The host's menu settings; they hold for the match on both machines.
struct OnlineSettings {
    std::int32_t pointsToWin;  // 3, 5 or 10
    bool darkness;
};

// The sounds as this machine plays them: each role's single play length in steps (the same on
// both machines: the same files) and the mixer slot it plays in.
struct OnlineSounds {
    std::int32_t lengthSteps[kSoundRoleCount];
    std::int32_t mixerSlots[kSoundRoleCount];
};

struct OnlineStats {
    std::int64_t malformedPackets;  // dropped for their size or content
    std::int64_t refusedPeers;      // connections told the game is full or of another build
    std::int64_t droppedStrangers;  // connections the host dropped before their Hello: silent for
                                    // too long, damaging, refusing or quitting
    std::int64_t hashesCompared;    // state hashes both machines sent and found equal
    std::int64_t watchersCut;       // watchers the host cut off for damaged packets
};

struct OnlineSession {
    OnlinePhase phase;
    bool hosting;              // this machine hosts: player 1
    std::int32_t localPlayer;  // 0 hosting, 1 joining
    std::int32_t peer;         // the other player's link peer (a watcher's: the host), -1 none yet
    JoinRole role;             // what the joiner asked the host for
    bool watching;             // this machine watches the match: it plays no one
    bool stepsDone;            // this machine runs no more steps: once the match has ended, its
                               // watchers are sent the rest and told it is over
    bool peerQuit;             // the other player said it leaves
    OnlineSettings settings;   // the host's; the joiner's once they arrive
    OnlineSounds sounds;
    std::uint64_t fingerprint;  // announced and required of the peer: the logic's own
    std::int32_t inputDelay;    // steps the local input is applied after it was read
    std::int64_t peerAck;       // the last of our steps the other player has, -1 none
    std::int64_t peerAhead;     // clock units the other machine last said it runs past our inputs
    std::int64_t peerAheadAt;   // the newest input step of the packet that said it, -1 none yet
    ClockSync clockSync;        // keeping this machine's clock level with the other's
    std::int64_t clockHeld;     // clock units given up in all: waits and holds for the other
    std::int64_t lastClock;     // the clock (units) the last frame was given
    std::int64_t lastTarget;    // the step the last frame ran up to
    bool sendOldest;            // the next packet carries the oldest unacknowledged inputs
    std::int64_t sentNewest;    // the newest local step of the last packet sent
    std::int64_t sentAck;       // the acknowledgement of the last packet sent
    std::uint32_t lastSentAt;   // linkMilliseconds when the last packet went
    std::uint32_t firstSentAt[kInputSlots];  // linkMilliseconds each local input first went
    std::uint16_t sequence;                  // Inputs packets sent, wrapping: the next one's number
    std::int64_t ownHashSteps[kHashSlots];
    std::uint64_t ownHashes[kHashSlots];
    std::int64_t peerHashSteps[kHashSlots];
    std::uint64_t peerHashes[kHashSlots];
    std::int32_t malformedFromPeer;  // malformed packets of the current other player
    PeerSilence silence;             // how long the other player has said nothing
    Callers callers;                 // the host's connections still to greet
    Watchers watchers;               // the host's watchers and the match's inputs for them
    Watching watch;                  // this machine's watching of the host's match
    std::string endMessage;          // why the match ended, in the window's words
    bool statesDiffer;               // it ended because the two machines' states differ
    std::string notice;              // the last refused connection (the host keeps waiting)
    OnlineStats stats;
    LinkQuality linkQuality;   // how the link stands, for the player's indicator
    FinalStateSink traceSink;  // told each final state after the hashes (the tools' trace)
    RollbackSession rollback;
};

// This machine's online match. Idle from program start; hostOnline or joinOnline start it,
// serviceOnline and playOnlineFrame run it (the shell's frame or arena-net), leaveOnline ends it.
extern OnlineSession onlineSession;

// Makes the live state the match's start at step 0: the game's start values with the host's
// `settings`, in play, and the sounds' model started with `sounds`. Both machines start their
// match from it, and a replay of the match too.
void setMatchStart(const OnlineSettings& settings, const OnlineSounds& sounds);

// Listens for the other player on `port` of `bindAddress` (null: every address). False, with
// `error` in the window's words, when the port cannot be had; nothing else changes then.
bool hostOnline(const char* bindAddress, std::uint16_t port, const OnlineSettings& settings,
                const OnlineSounds& sounds, std::string& error);

// Connects to the host `hostName` (name or address) at `port`, asking for `role`: to play, to
// watch, or to play unless the seat is taken. False, with `error`, when the name does not
// resolve; nothing else changes then.
bool joinOnline(const char* hostName, std::uint16_t port, const OnlineSounds& sounds,
                std::string& error, JoinRole role = JoinRole::Player);

// What serviceOnline saw happen.
struct OnlineNews {
    bool started;   // the match began: step 0 is next, from the match's start state
    bool ended;     // the match ended: endMessage says why
    bool silenced;  // the other player has said nothing for kSilenceNoticeMilliseconds
    bool resumed;   // its packets come again after such a silence
    std::uint32_t silenceLength;  // resumed: the silence's length, milliseconds
};

// Takes in everything that arrived: connections, the handshake, the other player's inputs and
// hashes, its leaving. Starts the match once both sides agree. Never waits.
OnlineNews serviceOnline();

// What one drawn frame of the match did.
struct OnlineFrame {
    AdvanceOutcome advance;
    bool waiting;  // the other player's inputs are too far behind: show the waiting sign
};

// One drawn frame of the match: this machine's `local` input for the steps up to `clockUnits`
// (time since the match began by this machine's clock, kClockUnitsPerStep a step), a hold of
// the clock if it is ahead, a correction if one is due, the new steps, and the inputs sent. Only
// while Playing.
OnlineFrame playOnlineFrame(const StepInput& local, std::int64_t clockUnits, StepRunner run);

// One drawn frame of a watched match: the steps received run up to `clockStep` (steps since the
// watching began by this machine's clock), a little behind the players. Only while Playing and
// watching.
OnlineFrame watchOnlineFrame(std::int64_t clockStep, StepRunner run);

// This machine runs no more steps of the match (it shows the end, or played what it was to):
// once the match has ended, its watchers are sent the rest and told the match is over. Before,
// an ended match's steps may still become final.
void finishSteps();

// Whether the other player has every one of our inputs up to `step`.
bool peerHasInputs(std::int64_t step);

// Leaves the match (telling the other player when it is still there), closes the link and gives
// the logic its measured clock and its mixer back. Idle afterwards.
void leaveOnline();
