// Both players' trail walls in one view, translucent in the players' colours.
#pragma once

// Draws both trails in one batch, player 1's first, depth-tested, unlit and untextured; leaves
// the depth test off, the blend function (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), front face GL_CW.
void drawTrails(int view);
