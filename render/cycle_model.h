// The cycle models: GLU cylinders and disks and a few polygons, compiled into one display list
// per player while the rendering context lives.
#pragma once

// Builds both players' models (player 1 red, player 2 blue) into their display lists. Call once
// with the new rendering context current.
void createCycleModels();

// Deletes both display lists when `contextCurrent`; without a current context (it was destroyed,
// and the lists with it) only forgets them. Either way drawCycleModel draws nothing afterwards.
void deleteCycleModels(bool contextCurrent);

// Draws player `player`'s model at the current model-view origin, facing its +z. Leaves
// lighting on, culling off, front face GL_CCW and the matrix stack unchanged.
void drawCycleModel(int player);
