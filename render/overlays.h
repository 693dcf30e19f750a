// What lies over a view after its scene: the explosion billboards of crashed cycles, then the
// flat signs and the score fixed to the view.
#pragma once

// Both players' explosions in view `view`, player 1's first; `shown[player]` is whether that
// player's explosion was shown before this view's growth step.
void drawExplosions(int view, const bool shown[2]);

// Pops the view's camera matrix, sets the overlay projection and draws the paused sign while
// the game is paused.
void drawPausedSign(int view);

// The winner sign (when the view's player has won, not paused, blink phase on) and the view's
// player's two score digits.
void drawWinnerSignAndScore(int view);
