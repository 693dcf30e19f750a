// The cycle model: GLU cylinders and disks and a few polygons, compiled into a display list.
#pragma once
#include "render/player_colours.h"

// The colour of one part of the model.
using ModelColour = Rgb;

// Issues the model's commands into the display list being compiled, with the quadric of the
// game record. Leaves lighting on, culling off, front face GL_CCW, the matrix stack unchanged.
void buildCycleModel(ModelColour body, ModelColour dark);
