// Leaving the local game for a replay and coming back to a fresh one, in the running program.
#include "app/replay_session.h"

#include <cstdio>

#include "app/drivers.h"
#include "app/game_init.h"
#include "app/menu.h"
#include "app/options_menu.h"
#include "app/replay_folder.h"
#include "app/replay_watch.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "app/status_line.h"
#include "app/window_procedure.h"
#include "devices/controls.h"
#include "game/game_state.h"
#include "platform/counter.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "render/view_layout.h"

namespace {

constexpr const char* kWatchTitle = "Watch Replay";
constexpr const char* kQuestion = "Leave the match in progress to watch the replay?";

// The watching's state between the question and the return. From program start; written by
// this file alone.
struct ReplaySession {
    bool asking = false;        // the question is shown; a replay is opened and waits for it
    bool keptSettings = false;  // the settings file was in use when the watching began
    std::string refusal;        // the refused file's reason, shown by the dialog
    platform::DialogLine lines[3];
};
ReplaySession session;

// The game as every run starts it, before its settings: devices and sounds opened anew (when
// watching, as the replay recorded them), the game record's and the shell's start values, the
// menu's start choices, the shipped controls, both seats human, both views.
void restartGame(bool watching) {
    pausePlay();
    platform::closeDialog();
    closeSettings();
    shutdownGame();
    gameState = initialGameState();
    shellState.fpsFrameCount = 0;
    shellState.playStarted = false;
    resetMenuChecks();
    chooseOption(kCommandVolumeFull);
    chooseOption(kCommandFrameRateVsync);
    restoreDefaultBindings();
    chooseDriver(0, Driver::Human);
    chooseDriver(1, Driver::Human);
    viewLayout.onlyView = kBothViews;
    showFeatureNotice("");
    if (watching) startWatchedPlayback();
    // As the window's creation does: the first counter reading, taken now.
    gameState.counterFrequency = platform::readCounterFrequency();
    shellState.fpsWindowStart = platform::readCounter();
    // The client size (the recorded one when watching) is the start-up's first message.
    platform::Message message;
    while (platform::takeMessage(message)) windowProcedure(message);
    initGame();
}

void refuse(const std::string& why) {
    std::fprintf(stderr, "cycle-arena: %s\n", why.c_str());
    session.refusal = why;
    session.lines[0] = {session.refusal.c_str(), 0};
    platform::showDialog(kWatchTitle, session.lines, 1);
}

// Leaves whatever runs for the opened replay.
void watchOpened() {
    session.asking = false;
    if (watchingReplay()) {
        stopWatching();
    } else {
        session.keptSettings = settingsInUse();
        // The run's own replay ends here, whole: what follows is the watched run's.
        endRunRecording();
    }
    restartGame(true);
    applyWatchedSettings();
}

}  // namespace

void askToWatch(const std::string& path) {
    std::string why;
    if (!openWatchedReplay(path, why)) {
        refuse(why);
        return;
    }
    if (watchingReplay() || !shellState.playStarted) {
        watchOpened();
        return;
    }
    session.asking = true;
    session.lines[0] = {kQuestion, 0};
    session.lines[1] = {"Watch the replay", kCommandWatchConfirm};
    session.lines[2] = {"Keep playing", kCommandWatchCancel};
    platform::showDialog(kWatchTitle, session.lines, 3);
}

void watchOpenedReplay() {
    watchOpened();
}

bool chooseWatchCommand(std::int32_t id) {
    if (id != kCommandWatchConfirm && id != kCommandWatchCancel) return false;
    platform::closeDialog();
    if (id == kCommandWatchConfirm && session.asking) watchOpened();
    session.asking = false;
    return true;
}

bool takeWatchEscape() {
    if (!watchedReplayOver()) return false;
    stopWatching();
    // A watched replay that ran behind may have left drawing off.
    shellState.drawing = true;
    platform::setPresenting(true);
    restartGame(false);
    if (session.keptSettings) openSettings();
    return true;
}
