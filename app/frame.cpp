// The one frame sequence. With drawing off (the scenario runner) or a client area under 2
// pixels high, the GL steps are skipped and the state steps between them still run, in the same
// order.
#include "app/frame.h"

#include "app/pad_rumble.h"
#include "app/seats.h"
#include "app/shell_state.h"
#include "cycles/steering.h"
#include "devices/input_devices.h"
#include "game/game_state.h"
#include "game/match_flow.h"
#include "render/frame_drawing.h"
#include "render/overlays.h"
#include "render/view_layout.h"

namespace {

// Whether view `view` shows in the window: both do, or the one alone in it.
bool viewShown(int view) {
    return viewLayout.onlyView == kBothViews || viewLayout.onlyView == view;
}

// View `view` (0 upper, player 1; 1 lower, player 2): its scene, that player's crash step, the
// explosions with that player's growth, the overlays with the winner step when that player has
// won.
void runView(int view, bool drawBoth) {
    // A view alone in the window is drawn; the other one's steps still run, in the same order.
    const bool draw = drawBoth && viewShown(view);
    if (draw) drawPlayerView(view);
    crashStep(view);
    // Whether each explosion shows is decided before this view's growth step.
    const bool shown[2] = {explosionShown(0), explosionShown(1)};
    growExplosion(view);
    if (draw) drawExplosions(view, shown);
    if (draw) drawPausedSign(view);
    if (gameState.players[view].hasWon) winnerStep();
    if (draw) drawWinnerSignAndScore(view);
}

void updatePlayers() {
    updatePlayerOne(gameState.players[0].camera, gameState.players[0].cycle);
    updatePlayerTwo(gameState.players[1].camera, gameState.players[1].cycle);
}

// Both views, drawn or not.
void runBothViews(bool draw) {
    if (draw) beginViews();
    runView(0, draw);
    runView(1, draw);
}

// View `view` drawn as the state stands, no state step run.
void drawStill(int view) {
    drawPlayerView(view);
    const bool shown[2] = {explosionShown(0), explosionShown(1)};
    drawExplosions(view, shown);
    drawPausedSign(view);
    drawWinnerSignAndScore(view);
}

}  // namespace

void updateFrameState() {
    updateMatch();
    pollKeyboard();
    pollMouse();
    pollJoystick();
    readSeats();
    updatePlayers();
}

void runViews() {
    // A view under one row high would have an infinite aspect ratio: nothing is drawn then.
    runBothViews(shellState.drawing && gameState.viewportHalfHeight > 0);
}

void runFrame() {
    updateFrameState();
    runViews();
    // The crashes of this frame are known once both views' crash steps have run.
    rumbleNewCrashes();
}

void runStep() {
    updateMatch();
    updatePlayers();
    runBothViews(false);
}

void drawOneView(int view) {
    if (!shellState.drawing || gameState.viewportHalfHeight <= 0) return;
    beginViews();
    drawStill(view);
}

void drawBothViews() {
    if (!shellState.drawing || gameState.viewportHalfHeight <= 0) return;
    beginViews();
    for (int view = 0; view < 2; ++view) {
        if (viewShown(view)) drawStill(view);
    }
}
