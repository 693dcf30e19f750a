// The drawing of one frame, in the steps the frame sequence calls between its state steps:
//   beginViews; then for view = 0 (player 1, upper) and 1 (player 2, lower):
//   drawPlayerView(view); [crashStep(view)]; [growExplosion(view)]; drawExplosions(view, shown);
//   drawPausedSign(view); [winnerStep() if the view's player has won];
//   drawWinnerSignAndScore(view).
// The bracketed steps are the game's own (game/match_flow.h) and run whether or not anything is
// drawn; the overlays are in render/overlays.h. Needs a current rendering context, the render
// state and the cycle models. While the views have no area (viewportHalfHeight 0: a client below
// 2 pixels high) the steps draw nothing.
#pragma once
#include <cstdint>

// Sets the GL viewport to the whole client area, width x height pixels, until the next frame
// sets its views' own. Needs a current rendering context.
void coverClientArea(std::int32_t width, std::int32_t height);

// Clears the window and switches fog by the darkness option, for the whole frame.
void beginViews();

// The view's player's viewport, projection and camera (pushed), light, arena, cycles and trails.
void drawPlayerView(int view);
