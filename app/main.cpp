// The game's entry: the command line, start-up, the main loop until the quit message, shutdown.
#include <cstdio>
#include <string>

#include "app/drivers.h"
#include "app/export_menu.h"
#include "app/main_loop.h"
#include "app/replay_session.h"
#include "app/run_watch_seek.h"
#include "app/shell_state.h"
#include "app/startup.h"
#include "net/relay_link.h"
#include "online/host_router.h"
#include "online/online_play.h"
#include "platform/replay_playback.h"
#include "platform/replay_recorder.h"
#include "platform/run_log.h"
#include "platform/window.h"
#include "replay/game_trace.h"
#include "replay/replay_folder.h"
#include "replay/replay_menu.h"
#include "replay/replay_watch.h"
#include "settings/game_options.h"
#include "settings/settings.h"
#include "video/export_launch.h"

namespace {

// Exit status when the window or its OpenGL context cannot be had; the platform has said why
// on stderr. Deliberately not 0: a desktop launcher or script must see that the game never ran.
constexpr int kNoWindowStatus = 1;

// Exit status for a command line the game cannot run with.
constexpr int kUsageStatus = 2;

// Ends the run as quitting does: shutdown (its sound calls untraced), the replay completed, the
// trace closed with `exitCode`. The status to exit with: `exitCode`, or kUsageStatus when the
// trace could not be written whole.
int endRun(std::int32_t exitCode) {
    // An export the window started stops with the game: it leaves no file.
    cancelVideoExport();
    quitOnlineGame();
    stopTracingSounds();
    shutDown();
    closeSettings();
    endRunRecording();
    return closeGameTrace(exitCode) ? exitCode : kUsageStatus;
}

// Puts the command line's computer drivers in their seats and, when there is one, keeps the
// seats in the recording's header so that its replay drives them too.
void chooseCommandLineDrivers(const GameOptions& options) {
    bool anyComputer = false;
    for (int player = 0; player < 2; ++player) {
        if (options.drivers[player] == Driver::Human) continue;
        chooseDriver(player, options.drivers[player]);
        anyComputer = true;
    }
    if (anyComputer) platform::recordHeaderField("seats", driversJson());
}

// The game from its command line to the status it exits with.
int runGame(int argc, char** argv) {
    GameOptions options;
    try {
        options = readGameOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const GameOptionsError& error) {
        std::fprintf(stderr, "cycle-arena: %s\n%s", error.what(), gameUsageText());
        return kUsageStatus;
    }
    if (options.help) {
        std::fputs(gameHelpText(), stdout);
        return 0;
    }
    if (!options.exportArguments.empty()) return runExportCommand(options.exportArguments);
    if (!options.tracePath.empty() && !openGameTrace(options.tracePath)) return kUsageStatus;
    const bool watching = !options.replayPath.empty();
    std::string refusal;
    if (watching && !openWatchedReplay(options.replayPath, refusal)) {
        std::fprintf(stderr, "cycle-arena: %s\n", refusal.c_str());
        return kUsageStatus;
    }
    // A watching run adds nothing new: it is not recorded.
    if (options.record && !watching) beginRunRecording();
    if (!startUp()) {
        endRunRecording();
        return kNoWindowStatus;
    }
    if (!shellState.renderContext) {
        shutDown();
        endRunRecording();
        return kNoWindowStatus;
    }
    if (watching) {
        // The watched game starts from the choices its recording started from, not the player's.
        watchOpenedReplay();
    } else if (!options.noSettings) {
        openSettings();
        platform::recordHeaderField("settings", appliedSettingsText());
    }
    if (!watching) chooseCommandLineDrivers(options);
    if (!options.relayHost.empty()) {
        relayConfig = {options.relayHost, options.relayPort, options.relayUser,
                       options.relayPassword};
    }
    // A refused start is shown in the window; the game then plays locally.
    askRouterWhenHosting(options.askRouter, options.stunServer);
    if (options.online == GameOptions::Online::Host) hostOnlineGame(options.onlinePort);
    if (options.online == GameOptions::Online::Join) {
        joinOnlineGame(options.onlineHost, options.onlinePort);
    }
    for (std::int64_t pass = 0;;) {
        shellState.watchedReplayOver = watchedReplayOver();
        if (watchingReplay()) {
            feedWatchedReplay();
            // Deliberate: a frame runs with drawing off exactly as with it on, so a watched
            // replay that falls behind skips drawing and plays on unchanged.
            const bool draw = !platform::playbackLagging();
            shellState.drawing = draw;
            platform::setPresenting(draw);
        }
        beginTracedPass();
        const PassOutcome outcome = mainLoopPass();
        if (outcome.quit) return endRun(outcome.exitCode);
        // A held pass draws again and runs nothing: it is no pass of the watched run; nor is a
        // pass of the scan that plays ahead of it.
        if (!outcome.held && !scanningAhead()) {
            if (gameTraceOpen()) traceGamePass(pass, outcome.rendered);
            ++pass;
        }
        const std::string chosen = chosenReplay();
        if (!chosen.empty()) askToWatch(chosen);
        serviceVideoExport(watchingReplay());
        const std::string confirmed = confirmedReplay();
        if (!confirmed.empty()) watchConfirmed(confirmed);
        watchDroppedReplay();
        if (shellState.localGameWanted) leaveWatchedReplay();
        if (platform::takeOverAsked()) takeOverWatchedReplay(options.record);
        // Last: a turn of the scan may leave the program in the scan's state until its end.
        serviceRunSeeking();
    }
}

}  // namespace

int main(int argc, char** argv) {
    platform::startRunLog();
    const int status = runGame(argc, argv);
    platform::endRunLog(status);
    return status;
}
