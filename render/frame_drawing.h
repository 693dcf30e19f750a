// The drawing of one frame, in the steps the frame sequence calls between its state steps:
//   beginViews; then for view k = 0 (player 1, upper) and 1 (player 2, lower):
//   drawPlayerView(k); [crashStep(k)]; [growExplosion(k)]; drawCrashEffects(k, shown);
//   drawOverlaysUpToWinner(k); [winnerStep() if player k has won]; drawOverlaysFromWinner(k).
// The bracketed steps are the game's own (game/match_flow.h) and run whether or not anything is
// drawn. Needs a current rendering context, the render state and the cycle models. While the
// views have no area (viewportHalfHeight 0: a client below 2 pixels high) the steps draw nothing.
#pragma once
#include <cstdint>

// Sets the GL viewport to the whole client area, width x height pixels, until the next frame
// sets its views' own. Needs a current rendering context.
void coverClientArea(std::int32_t width, std::int32_t height);

// Clears the window and switches fog by the darkness option, for the whole frame.
void beginViews();

// Player k's viewport, projection and camera (pushed), light, arena, cycles and trails.
void drawPlayerView(int k);

// Both players' explosions in view k, player 1's first; `shown[p]` is whether player p's
// explosion was shown before this view's growth step.
void drawCrashEffects(int k, const bool shown[2]);

// Pops view k's camera matrix, sets the overlay projection and draws the paused sign.
void drawOverlaysUpToWinner(int k);

// The winner sign (when player k has won, not paused, blink phase on) and the score digits.
void drawOverlaysFromWinner(int k);
