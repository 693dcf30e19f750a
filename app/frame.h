// The frame: one pass of the game, run once per main-loop pass while the rendering context
// exists. Its two halves are exported so the tests and the benchmarks run the game's own steps.
#pragma once

// The frame's state update: match flow, the three input polls, then both players' steering,
// cameras and collisions.
void updateFrameState();

// Both views, player 1's (upper) first, with the round's state steps at their places in the
// drawing. The state steps run whether or not anything is drawn; the GL steps only while
// shellState.drawing is on and the views have pixels.
void runViews();

// One whole frame: updateFrameState, runViews, then a rumble on the pad of each player who
// crashed in it.
void runFrame();

// One step of the logic alone, as a frame with nothing drawn and no input polled: match flow,
// both players' updates from playerCommands as they stand, and the views' state steps. An
// online match runs (and re-runs) its steps with it.
void runStep();

// View `view`'s player's view alone, of the state as it stands: no state step runs (an online
// match runs its steps with runStep). Draws only while shellState.drawing is on and the client
// has pixels.
void drawOneView(int view);

// The views of the state as it stands, both or the one alone in the window, drawn and no state
// step run (a watched online replay runs its steps with runStep; a paused watched replay draws
// its last frame again). Draws only while shellState.drawing is on and the views have pixels.
void drawBothViews();
