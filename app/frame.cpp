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

namespace {

// View k (0 upper, player 1; 1 lower, player 2): its scene, player k's crash step, the
// explosions with player k's growth, the overlays with the winner step when player k has won.
void runView(int k, bool draw) {
    if (draw) drawPlayerView(k);
    crashStep(k);
    // Whether each explosion shows is decided before this view's growth step.
    const bool shown[2] = {explosionShown(0), explosionShown(1)};
    growExplosion(k);
    if (draw) drawCrashEffects(k, shown);
    if (draw) drawOverlaysUpToWinner(k);
    if (gameState.players[k].hasWon) winnerStep();
    if (draw) drawOverlaysFromWinner(k);
}

// The player updates and both views, drawn or not.
void runUpdatesAndViews(bool draw) {
    updatePlayerOne(gameState.players[0].camera, gameState.players[0].cycle);
    updatePlayerTwo(gameState.players[1].camera, gameState.players[1].cycle);
    if (draw) beginViews();
    runView(0, draw);
    runView(1, draw);
}

}  // namespace

void runFrame() {
    updateMatch();
    pollKeyboard();
    pollMouse();
    pollJoystick();
    readSeats();
    // A view under one row high would have an infinite aspect ratio: nothing is drawn then.
    runUpdatesAndViews(shellState.drawing && gameState.viewportHalfHeight > 0);
    rumbleNewCrashes();
}

void runStep() {
    updateMatch();
    runUpdatesAndViews(false);
}
