// Esc's pause and the cursor that goes with it.
#pragma once

// Esc: resume play with the cursor hidden and confined, or pause with it shown and free.
void togglePause();

// Pauses as Esc does, unless already paused: play resumes only by Esc.
void pausePlay();

// Brings the cursor in line with gameState.paused as Esc leaves it: shown and free while paused,
// hidden and confined while playing. An online match pauses and resumes at one of its steps,
// not at the key.
void matchCursorToPause();
