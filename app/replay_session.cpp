// Leaving the local game for a replay and coming back to a fresh one, in the running program.
#include "app/replay_session.h"

#include <cstdio>

#include "app/drivers.h"
#include "app/game_init.h"
#include "app/menu.h"
#include "app/pause.h"
#include "app/run_watch_seek.h"
#include "app/shell_state.h"
#include "app/viewport.h"
#include "app/window_procedure.h"
#include "devices/controls.h"
#include "game/game_state.h"
#include "platform/counter.h"
#include "platform/messages.h"
#include "platform/replay_playback.h"
#include "platform/window.h"
#include "render/view_layout.h"
#include "replay/online_replay_watch.h"
#include "replay/replay_folder.h"
#include "replay/replay_menu.h"
#include "replay/replay_watch.h"
#include "settings/options_menu.h"
#include "settings/settings.h"

namespace {

constexpr const char* kWatchTitle = "Watch Replay";

// The watching's state. From program start; written by this file alone.
struct ReplaySession {
    bool keptSettings = false;  // the settings file was in use when the watching began
    std::string refusal;        // the refused file's reason, shown by the dialog
    platform::DialogLine line;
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
    // The views' size as the window has it now. Deliberate: it stays when no size message
    // comes, as when an online replay is watched or left (no recorded passes post one), where
    // the views would otherwise have no pixels and draw nothing until the window is resized.
    const std::int32_t width = gameState.viewportWidth;
    const std::int32_t height = 2 * gameState.viewportHalfHeight;
    gameState = initialGameState();
    shellState.fpsFrameCount = 0;
    shellState.playStarted = false;
    shellState.watchedReplayOver = false;
    shellState.localGameWanted = false;
    resetMenuChecks();
    chooseOption(kCommandVolumeFull);
    chooseOption(kCommandFrameRateVsync);
    restoreDefaultBindings();
    chooseDriver(0, Driver::Human);
    chooseDriver(1, Driver::Human);
    viewLayout.onlyView = kBothViews;
    if (watching) startWatchedPlayback();
    // As the window's creation does: the first counter reading, taken now.
    gameState.counterFrequency = platform::readCounterFrequency();
    shellState.fpsWindowStart = platform::readCounter();
    // The client size (the recorded one when watching) is the start-up's first message.
    platform::Message message;
    while (platform::takeMessage(message)) windowProcedure(message);
    if (gameState.viewportHalfHeight == 0 && height > 0) resizeViews(width, height);
    initGame();
}

void refuse(const std::string& why) {
    std::fprintf(stderr, "cycle-arena: %s\n", why.c_str());
    session.refusal = why;
    session.line = {session.refusal.c_str(), 0};
    platform::showDialog(kWatchTitle, &session.line, 1);
}

}  // namespace

void watchOpenedReplay() {
    if (watchingReplay()) {
        endRunSeeking();
        stopWatching();
    } else {
        session.keptSettings = settingsInUse();
        // The run's own replay ends here, whole: what follows is the watched run's.
        endRunRecording();
    }
    restartGame(true);
    applyWatchedSettings();
    beginRunSeeking();
}

void askToWatch(const std::string& path) {
    std::string why;
    if (!openWatchedReplay(path, why)) {
        refuse(why);
        return;
    }
    if (watchingReplay() || !shellState.playStarted) {
        watchOpenedReplay();
        return;
    }
    askBeforeWatching(path);
}

void watchConfirmed(const std::string& path) {
    std::string why;
    if (!openWatchedReplay(path, why)) {
        refuse(why);
        return;
    }
    watchOpenedReplay();
}

void watchDroppedReplay() {
    platform::Drop drop;
    if (!platform::takeDrop(drop)) return;
    if (!drop.file) {
        refuse("Only a replay file can be dropped on the window.");
    } else if (!menuItemEnabled(kCommandWatchReplay)) {
        refuse("No replay can be watched during an online game.");
    } else {
        askToWatch(drop.text);
    }
}

void leaveWatchedReplay() {
    endRunSeeking();
    stopWatching();
    // A watched replay that ran behind may have left drawing off.
    shellState.drawing = true;
    platform::setPresenting(true);
    restartGame(false);
    if (session.keptSettings) openSettings();
}

void takeOverWatchedReplay(bool record) {
    if (!watchingReplay() || watchingOnline()) return;
    const std::int64_t passes = platform::playbackPassesBegun();
    std::int64_t ticks = 0;
    std::int64_t frequency = 0;
    std::string why;
    const std::string prefix = record ? watchedReplayPrefix(passes, ticks, frequency, why) : "";
    if (record && prefix.empty()) {
        std::fprintf(stderr, "cycle-arena: the replay is not taken over: %s\n", why.c_str());
        return;
    }
    endRunSeeking();
    leaveWatchingForPlay();
    // A watching that ran behind, or a seek's passes, may have left drawing off: live play draws.
    shellState.drawing = true;
    platform::setPresenting(true);
    shellState.watchedReplayOver = false;
    if (record && continueRunRecording(prefix, passes, ticks, frequency)) {
        std::fprintf(stderr, "cycle-arena: taken over after pass %lld, recorded into %s\n",
                     static_cast<long long>(passes), runRecordingPath().c_str());
    }
}
