// The main loop's pass and the frame-rate caption.
#include "app/main_loop.h"

#include <cstdio>

#include "app/frame.h"
#include "app/instructions.h"
#include "app/shell_state.h"
#include "app/status_line.h"
#include "app/view_choice.h"
#include "app/window_procedure.h"
#include "game/game_state.h"
#include "online/online_menu.h"
#include "online/online_play.h"
#include "platform/counter.h"
#include "platform/messages.h"
#include "platform/replay_playback.h"
#include "platform/window.h"
#include "replay/online_replay_watch.h"
#include "replay/replay_folder.h"
#include "replay/replay_watch.h"
#include "settings/controls_dialog.h"

namespace {

// Frames drawn after a message or anything happening in the window, whatever else happens: a
// message's effect may show only at the frame after it (New Game resets the round at the next
// frame), and the menu bar takes a few frames to lay itself out. About half a second at 60 Hz.
constexpr std::int32_t kFramesAfterChange = 30;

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

// Frames still to be drawn whatever happens: a message's effect may show only at the frame
// after it (New Game resets the round at the next frame). Set by runLocalFrame.
std::int32_t framesToDraw = kFramesAfterChange;

// Whether the local frame would draw what the window already shows: paused, no message and
// nothing in the window asking to be drawn for kFramesAfterChange frames, no winner (its blink
// and restart run paused too), and no replay being watched (it chooses its drawing itself).
bool pictureStands(bool messageTaken) {
    if (messageTaken || platform::windowNeedsDrawing()) framesToDraw = kFramesAfterChange;
    if (framesToDraw > 0) {
        --framesToDraw;
        return false;
    }
    return gameState.paused && !gameState.players[0].hasWon && !gameState.players[1].hasWon &&
           !watchingReplay();
}

// The local game's frame. Deliberate: a paused frame whose picture stands (`still`) runs
// undrawn, and the pass presents nothing, so a paused game takes next to no CPU; its steps are
// the same with drawing off (as in a watched replay that falls behind), so the frame's state is
// exactly as drawn. The caller turns drawing and presenting back on after the pass's present.
void runLocalFrame(bool still) {
    if (still) {
        shellState.drawing = false;
        platform::setPresenting(false);
    }
    runFrame();
    countMatchesWon();
}

}  // namespace

PassOutcome mainLoopPass() {
    platform::pumpEvents();
    if (platform::passHeld()) {
        refreshStatusLine();
        if (shellState.renderContext) {
            drawBothViews();
            platform::paceFrame(true);
            platform::swapBuffers();
        }
        return {false, 0, false, true};
    }
    platform::Message message;
    const bool taken = platform::takeMessage(message);
    if (taken) {
        if (message.kind == platform::MessageKind::Quit) return {true, message.code, false, false};
        windowProcedure(message);
    }
    refreshStatusLine();
    refreshInstructions();
    if (!shellState.renderContext) return {false, 0, false, false};
    serviceOnlineGame();
    const bool drawing = shellState.drawing;
    bool still = false;
    if (onlineViewShown()) {
        runOnlineFrame();
    } else if (watchingOnline()) {
        runWatchedOnlineFrame();
    } else {
        updateLocalLayout();
        still = pictureStands(taken);
        runLocalFrame(still);
    }
    watchControlsDialog();
    watchOnlineDialog();
    // A paused game draws no faster than the display shows; nor does an online match, whose
    // steps come at their own fixed rate: frames beyond the display's would only take the CPU
    // both machines' steps need.
    platform::paceFrame(gameState.paused || onlineViewShown() || watchingOnline());
    platform::swapBuffers();
    if (still) {
        shellState.drawing = drawing;
        platform::setPresenting(true);
    }
    shellState.fpsFrameCount += 1;
    if (shellState.fpsFrameCount >= kFramesPerCaption) showFrameRate();
    return {false, 0, true, false};
}

struct MainLoopPart {
    std::int32_t framesToDraw;
};

std::shared_ptr<const MainLoopPart> saveMainLoopPart() {
    return std::make_shared<const MainLoopPart>(MainLoopPart{framesToDraw});
}

void restoreMainLoopPart(const MainLoopPart& part) {
    framesToDraw = part.framesToDraw;
}
