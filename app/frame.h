// The frame: one pass of the game, run once per main-loop pass while the rendering context
// exists.
#pragma once

// Match flow, input polls, both players' updates, then both views with the round's state steps
// at their places in the drawing. The state steps run whether or not anything is drawn.
void runFrame();

// One step of the logic alone, as a frame with nothing drawn and no input polled: match flow,
// both players' updates from playerCommands as they stand, and the views' state steps. An
// online match runs (and re-runs) its steps with it.
void runStep();
