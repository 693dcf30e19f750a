// Both players' cycle models in one view.
#pragma once

// Draws each riding player's model at its cycle, turned to its heading; a crashed cycle is
// not drawn. Expects lighting and the depth test on; leaves texturing off when a model is drawn.
void drawCycles();
