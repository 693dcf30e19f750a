// The main loop's pass and the frame-rate caption.
#include "app/main_loop.h"

#include <cstdio>

#include "app/frame.h"
#include "app/shell_state.h"
#include "app/window_procedure.h"
#include "game/game_state.h"
#include "online/online_menu.h"
#include "online/online_play.h"
#include "platform/counter.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "replay/online_replay_watch.h"
#include "settings/controls_dialog.h"

namespace {

// The caption is refreshed once per this many rendered frames.
constexpr std::int32_t kFramesPerCaption = 16;

// Sets the caption to the frame rate over the window just ended, one decimal. A window of no
// ticks has an infinite rate and reads "inf".
void showFrameRate() {
    const std::int64_t now = platform::readCounter();
    const double seconds = static_cast<double>(now - shellState.fpsWindowStart) /
                           static_cast<double>(gameState.counterFrequency);
    const double rate = shellState.fpsFrameCount / seconds;
    char caption[64];
    std::snprintf(caption, sizeof caption, "EventLoop - %.1f FPS", rate);
    platform::setWindowTitle(caption);
    shellState.fpsFrameCount = 0;
    // A fresh reading, taken after the caption was set.
    shellState.fpsWindowStart = platform::readCounter();
}

}  // namespace

PassOutcome mainLoopPass() {
    platform::pumpEvents();
    platform::Message message;
    if (platform::takeMessage(message)) {
        if (message.kind == platform::MessageKind::Quit) return {true, message.code, false};
        windowProcedure(message);
    }
    if (!shellState.renderContext) return {false, 0, false};
    serviceOnlineGame();
    if (onlineViewShown()) {
        runOnlineFrame();
    } else if (watchingOnline()) {
        runWatchedOnlineFrame();
    } else {
        runFrame();
    }
    watchControlsDialog();
    watchOnlineDialog();
    // A paused game draws no faster than the display shows; nor does an online match, whose
    // steps come at their own fixed rate: frames beyond the display's would only take the CPU
    // both machines' steps need.
    platform::paceFrame(gameState.paused || onlineViewShown() || watchingOnline());
    platform::swapBuffers();
    shellState.fpsFrameCount += 1;
    if (shellState.fpsFrameCount >= kFramesPerCaption) showFrameRate();
    return {false, 0, true};
}
