// The game's entry: the command line, start-up, the main loop until the quit message, shutdown.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/drivers.h"
#include "app/main_loop.h"
#include "app/shell_state.h"
#include "app/startup.h"
#include "online/online_play.h"
#include "platform/replay_playback.h"
#include "platform/replay_recorder.h"
#include "platform/window.h"
#include "replay/game_trace.h"
#include "replay/replay_folder.h"
#include "replay/replay_menu.h"
#include "replay/replay_watch.h"
#include "settings/game_options.h"
#include "settings/settings.h"

namespace {

// Exit status when the window or its OpenGL context cannot be had; the platform has said why
// on stderr. Deliberately not 0: a desktop launcher or script must see that the game never ran.
constexpr int kNoWindowStatus = 1;

// The running program, to start it anew.
constexpr const char* kSelf = "/proc/self/exe";

// Exit status for a command line the game cannot run with.
constexpr int kUsageStatus = 2;

// Ends the run as quitting does: shutdown (its sound calls untraced), the replay completed, the
// trace closed with `exitCode`.
void endRun(std::int32_t exitCode) {
    quitOnlineGame();
    stopTracingSounds();
    shutDown();
    closeSettings();
    endRunRecording();
    closeGameTrace(exitCode);
}

// Runs the game anew, watching the replay at `path`: a watched replay starts from program start,
// as its recording did. Returns only when that cannot be done, with the status to exit with.
int watchInstead(const char* program, const std::string& path) {
    std::fflush(nullptr);
    execl(kSelf, program, "--replay", path.c_str(), static_cast<char*>(nullptr));
    std::fprintf(stderr, "cycle-arena: cannot start watching %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return kNoWindowStatus;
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

}  // namespace

int main(int argc, char** argv) {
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
    if (!options.tracePath.empty() && !openGameTrace(options.tracePath)) return kUsageStatus;
    const bool watching = !options.replayPath.empty();
    if (watching && !startWatching(options.replayPath)) return kUsageStatus;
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
        applyWatchedSettings();
    } else if (!options.noSettings) {
        openSettings();
        platform::recordHeaderField("settings", appliedSettingsText());
    }
    if (!watching) chooseCommandLineDrivers(options);
    // A refused start is shown in the window; the game then plays locally.
    if (options.online == GameOptions::Online::Host) hostOnlineGame(options.onlinePort);
    if (options.online == GameOptions::Online::Join) {
        joinOnlineGame(options.onlineHost, options.onlinePort);
    }
    for (std::int64_t pass = 0;; ++pass) {
        if (watching) {
            feedWatchedReplay();
            // Deliberate: a frame runs with drawing off exactly as with it on, so a watched
            // replay that falls behind skips drawing and plays on unchanged.
            const bool draw = !platform::playbackLagging();
            shellState.drawing = draw;
            platform::setPresenting(draw);
        }
        beginTracedPass();
        const PassOutcome outcome = mainLoopPass();
        if (outcome.quit) {
            endRun(outcome.exitCode);
            return outcome.exitCode;
        }
        if (gameTraceOpen()) traceGamePass(pass, outcome.rendered);
        const std::string chosen = chosenReplay();
        if (!chosen.empty()) {
            endRun(0);
            return watchInstead(argv[0], chosen);
        }
    }
}
