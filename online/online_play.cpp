// The game's side of an online match. The network session (net/online_session.h) runs the
// match's steps; this file gives it this machine's input each drawn frame, draws this machine's
// player alone across the client area, keeps the window's menu and cursor in line with the match
// and shows how it stands: waiting, playing, ended.
#include "online/online_play.h"

#include <algorithm>
#include <cstdio>

#include "app/frame.h"
#include "app/menu.h"
#include "app/pause.h"
#include "app/seats.h"
#include "devices/controls.h"
#include "devices/input_devices.h"
#include "game/game_state.h"
#include "game/match_clock.h"
#include "game/match_flow.h"
#include "net/step_sounds.h"
#include "online/host_router.h"
#include "online/match_report.h"
#include "online/network_indicator.h"
#include "online/online_commands.h"
#include "online/online_sounds.h"
#include "online/online_watch_view.h"
#include "online/relay_notice.h"
#include "online/silence_notice.h"
#include "platform/counter.h"
#include "platform/window.h"
#include "render/view_layout.h"
#include "replay/online_replay.h"
#include "replay/replay_folder.h"

namespace {

// The window's title for the online messages.
constexpr const char* kMessageTitle = "Online Game";
constexpr const char* kBackToLocal = "Press Esc to return to a local game.";
// The match starts paused until either player's Esc.
constexpr const char* kStartNotice = "Either player's Esc starts the match";

// A join that no game has answered in this long (seconds) gives up: the player waits no longer
// than that for "No game answered.".
constexpr double kJoinAnswerSeconds = 4.5;
// Why a recorded match ended that this machine's player left, or whose game quit.
constexpr const char* kLeftMatch = "This machine's player left the match.";
constexpr const char* kQuitDuringMatch = "The game was quit during the match.";

// Steps one drawn frame runs at most: after a long stall of this machine the match catches up
// over a few frames rather than in one frame that stalls again.
constexpr std::int32_t kMostStepsPerFrame = 2 * kPredictionWindow;

// The game's side of the match. Idle from program start; set up by hostOnlineGame and
// joinOnlineGame, written by the online frame and the window's commands, cleared on the way back
// to a local game.
struct OnlinePlay {
    bool active;                // hosting, joining, playing or showing the end
    bool ended;                 // the end message is shown: Esc goes back to a local game
    std::int64_t startCounter;  // the performance counter at the match's step 0
    bool pausePressed;          // Esc since the last drawn frame
    std::uint8_t camera;        // the camera choice for the next step
    bool crashedBefore;         // this machine's player had crashed by the last drawn frame
    std::int32_t localPoints;   // the local game's choices, back when the match is over
    bool localDarkness;
    bool matchHasRun;              // the match has run unpaused since its start
    bool joining;                  // this machine joins (rather than hosts)
    bool relayTold;                // the host's relay address or failure was said on stderr
    std::int64_t joinCounter;      // the counter when it began to join
    std::string notice;            // the menu bar's notice as last shown
    std::int64_t indicatorSecond;  // the link's measured seconds when the notice was made
    std::string messageLine;       // the shown message's text (the dialog keeps a pointer to it)
    platform::DialogLine lines[2];
};

OnlinePlay play;

// The message in the window, and on stderr for a log or a terminal.
void showMessage(const std::string& text, bool backToLocal) {
    std::fprintf(stderr, "cycle-arena: %s\n", text.c_str());
    play.messageLine = text;
    play.lines[0] = {play.messageLine.c_str(), 0};
    play.lines[1] = {kBackToLocal, 0};
    platform::showDialog(kMessageTitle, play.lines, backToLocal ? 2 : 1);
}

// The menu bar's line for the online game, taken from onlineNotice by the shell.
void showOnlineNotice(const std::string& text) {
    play.notice = text;
}

// The local game is paused while the online one is set up; its choices are kept for after.
void beginOnlineGame(int player) {
    play = {};
    play.active = true;
    play.localPoints = gameState.pointsToWin;
    play.localDarkness = gameState.darkness;
    pausePlay();
    setOfflineCommands(true, player);
}

// The playing line, made again once a second when the indicator's figures change.
void showPlayingNotice() {
    showOnlineNotice(playingLine(onlineSession));
    play.indicatorSecond = onlineSession.linkQuality.seconds;
}

void startMatch() {
    // The run's pass recording cannot replay the match (the other player's inputs came over the
    // network): it ends here, a valid replay of the run up to the match, and the match is
    // recorded step by step on its own.
    endRunRecording();
    onlineSession.traceSink = recordOnlineStep;
    if (runRecordsReplays()) startOnlineRecording(matchReplayHeader());
    play.startCounter = platform::readCounter();
    if (onlineSession.watching) {
        showOnlineNotice(showWatchedMatch());
        return;
    }
    viewLayout.onlyView = onlineSession.localPlayer;
    play.camera = checkedCamera(onlineSession.localPlayer);
    // Deliberate: the host's first step presses pause, so the match stands still on both
    // machines until either player is ready; one machine only, as two presses in one step would
    // be one toggle each way.
    play.pausePressed = onlineSession.localPlayer == 0;
    showOnlineNotice(kStartNotice);
    std::fprintf(stderr,
                 "cycle-arena: the online match starts paused: either player's Esc "
                 "starts it\n");
    matchCursorToPause();
}

void endMatch() {
    // The window stands still on the last step until Esc: nothing runs on its own.
    finishSteps();
    gameState.paused = true;
    matchCursorToPause();
    play.ended = true;
    showOnlineNotice("");
    std::string message = onlineSession.endMessage;
    // Both machines keep their replay of it: the steps can be compared.
    if (stopOnlineRecording(onlineSession.endMessage) > 0 && onlineSession.statesDiffer) {
        message += " (both replays kept; this machine's: " + onlineRecordingPath() + ")";
    }
    showMessage(message, true);
}

// Both players' controls drive this machine's player, whichever the player prefers.
PlayerCommand eitherPlayersControls() {
    const PlayerCommand a = readControls(0);
    const PlayerCommand b = readControls(1);
    PlayerCommand c{};
    c.turnLeft = a.turnLeft || b.turnLeft;
    c.turnRight = a.turnRight || b.turnRight;
    c.zoom = a.zoom || b.zoom;
    c.lookYaw = a.lookYaw + b.lookYaw;
    c.lookPitch = a.lookPitch + b.lookPitch;
    return c;
}

StepInput localInput() {
    const int me = onlineSession.localPlayer;
    StepInput input{};
    readSeats();
    input.command = seatIsLocal(me) ? eitherPlayersControls() : playerCommands[me];
    input.pause = play.pausePressed;
    input.camera = play.camera;
    play.pausePressed = false;
    play.camera = kCameraKept;
    return input;
}

// Clock units since the match began by this machine's performance counter.
std::int64_t clockUnits() {
    const std::int64_t ticks = platform::readCounter() - play.startCounter;
    const double seconds =
        static_cast<double>(ticks) / static_cast<double>(gameState.counterFrequency);
    return static_cast<std::int64_t>(seconds * kStepsPerSecond * kClockUnitsPerStep);
}

void returnToLocalGame() {
    stopOnlineRecording(onlineSession.watching ? kStoppedWatching : kLeftMatch);
    reportMatch();
    leaveOnline();
    platform::closeDialog();
    showOnlineNotice("");
    viewLayout.onlyView = kBothViews;
    setOfflineCommands(false, 0);
    // A fresh local match with the local choices, paused as the online game left it.
    gameState.pointsToWin = play.localPoints;
    gameState.darkness = play.localDarkness;
    startNewMatch();
    gameState.paused = true;
    matchCursorToPause();
    play = {};
}

// An online game could not be started: why, in the window; the local game goes on as it was.
bool refuseStart(const std::string& error) {
    setOfflineCommands(false, 0);
    play = {};
    showMessage(error, false);
    return false;
}

// Whether this machine has been joining for kJoinAnswerSeconds with no game answering.
bool joinUnanswered() {
    if (!play.joining || onlineSession.phase != OnlinePhase::Connecting) return false;
    const double seconds = static_cast<double>(platform::readCounter() - play.joinCounter) /
                           static_cast<double>(gameState.counterFrequency);
    return seconds > kJoinAnswerSeconds;
}

}  // namespace

bool hostOnlineGame(std::uint16_t port) {
    if (play.active) return false;
    std::string error;
    if (!hostOnline(nullptr, port, {gameState.pointsToWin, gameState.darkness}, onlineSounds(),
                    error)) {
        return refuseStart(error);
    }
    beginOnlineGame(0);
    showOnlineNotice("Hosting on port " + std::to_string(port) +
                     ": waiting for the other player (Esc cancels)");
    startHostRouter(port);
    return true;
}

bool joinOnlineGame(const std::string& host, std::uint16_t port) {
    if (play.active) return false;
    std::string error;
    // Deliberate: a game whose seat is taken watches it instead.
    if (!joinOnline(host.c_str(), port, onlineSounds(), error, JoinRole::Either)) {
        return refuseStart(error);
    }
    beginOnlineGame(1);
    play.joining = true;
    play.joinCounter = platform::readCounter();
    showOnlineNotice("Joining " + host + ":" + std::to_string(port) + " (Esc cancels)");
    return true;
}

bool onlineGameActive() {
    return play.active;
}

const std::string& onlineNotice() {
    return play.notice;
}

bool onlineMatchRunning() {
    return play.active && !play.ended && onlineSession.phase == OnlinePhase::Playing;
}

bool onlineViewShown() {
    return onlineMatchRunning() || play.ended;
}

int onlinePlayer() {
    return onlineSession.localPlayer;
}

void serviceOnlineGame() {
    if (!play.active) return;
    // The end message was closed (its Esc or close box): back to the local game.
    if (play.ended) {
        // A host's watchers still get the rest of the match while the end is shown.
        if (platform::dialogShown()) serviceOnline();
        if (!platform::dialogShown()) returnToLocalGame();
        return;
    }
    if (joinUnanswered()) {
        leaveOnline();
        refuseStart("No game answered.");
        return;
    }
    const OnlineNews news = serviceOnline();
    if (news.started) startMatch();
    if (news.silenced || news.resumed)
        std::fprintf(stderr, "cycle-arena: %s\n", silenceLine(news).c_str());
    if (news.ended) {
        // Refused or unanswered before the match began: nothing of the local game was touched.
        if (!news.started && !matchClock.fixedStep) {
            const std::string why = onlineSession.endMessage;
            leaveOnline();
            refuseStart(why);
            return;
        }
        endMatch();
        return;
    }
    // A host keeps waiting after refusing someone; it says so.
    if (onlineSession.phase == OnlinePhase::Connecting && !onlineSession.notice.empty()) {
        showOnlineNotice(onlineSession.notice);
    } else if (onlineSession.phase == OnlinePhase::Connecting && onlineSession.hosting) {
        const std::string relay = hostRelayNotice(play.relayTold);
        if (!relay.empty()) showOnlineNotice(relay);
    }
}

void runOnlineFrame() {
    if (onlineSession.watching) {
        drawWatchedFrame(play.ended, clockUnits() / kClockUnitsPerStep);
        return;
    }
    if (play.ended) {
        drawOneView(onlineSession.localPlayer);
        return;
    }
    pollKeyboard();
    pollMouse();
    pollJoystick();
    const OnlineFrame frame = advanceOnlineSteps(clockUnits(), localInput);
    const RollbackSession& r = onlineSession.rollback;
    playStepSounds(r.nextStep);
    // Either player's pad may drive this machine's player: both shake when it crashes.
    const bool crashed = gameState.players[onlineSession.localPlayer].crashed;
    if (crashed && !play.crashedBefore) {
        rumblePlayerPad(0);
        rumblePlayerPad(1);
    }
    play.crashedBefore = crashed;
    if (!gameState.paused && r.nextStep > 1) play.matchHasRun = true;
    if (frame.waiting || onlineSession.silence.silent) {
        showOnlineNotice(kWaitingNotice);
    } else if (!play.matchHasRun) {
        showOnlineNotice(kStartNotice);
    } else if (play.notice == kWaitingNotice || play.notice == kStartNotice ||
               play.indicatorSecond != onlineSession.linkQuality.seconds) {
        showPlayingNotice();
    }
    matchCursorToPause();
    drawOneView(onlineSession.localPlayer);
}

OnlineFrame advanceOnlineSteps(std::int64_t due, StepInput (*readInput)()) {
    // One step at a time, each with the input read for it: a computer seat decides at every
    // step, as it does at 120 frames a second in a local game.
    const RollbackSession& r = onlineSession.rollback;
    OnlineFrame frame{};
    for (std::int32_t i = 0; i < kMostStepsPerFrame; ++i) {
        // The clock from which step `next` may run: one step more at a time.
        const std::int64_t next = r.nextStep;
        const std::int64_t oneMore = (next + 1) * kClockUnitsPerStep + onlineSession.clockHeld;
        if (i > 0 && oneMore > due) break;
        frame = playOnlineFrame(readInput(), std::min(due, oneMore), runStep);
        if (frame.waiting || r.nextStep == next) break;
    }
    return frame;
}

bool takeOnlineEscape() {
    if (!play.active) return false;
    if (play.ended || !onlineMatchRunning() || onlineSession.watching) {
        returnToLocalGame();
    } else {
        play.pausePressed = true;
    }
    return true;
}

void pauseOnlineMatch() {
    if (onlineMatchRunning() && !gameState.paused) play.pausePressed = true;
}

void chooseOnlineCamera(std::uint8_t choice) {
    // A mode and a snap setting chosen in one frame both hold.
    constexpr std::uint8_t kSnapBits = kCameraSnapChanged | kCameraSnapOn;
    const std::uint8_t mode = choice & kCameraModeMask;
    if (mode != kCameraKept) {
        play.camera = static_cast<std::uint8_t>((play.camera & kSnapBits) | mode);
    }
    if ((choice & kCameraSnapChanged) != 0) {
        play.camera =
            static_cast<std::uint8_t>((play.camera & kCameraModeMask) | (choice & kSnapBits));
    }
}

void leaveOnlineGame() {
    if (play.active) returnToLocalGame();
}

void quitOnlineGame() {
    if (!play.active) return;
    stopOnlineRecording(kQuitDuringMatch);
    reportMatch();
    leaveOnline();
    play = {};
}
