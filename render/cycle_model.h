// The cycle model: GLU cylinders and disks and a few polygons, compiled into a display list.
#pragma once

struct ModelColour {
    float r, g, b;
};

// Issues the model's commands into the display list being compiled, with the quadric of the
// game record. Leaves lighting on, culling off, front face GL_CCW, the matrix stack unchanged.
void buildCycleModel(ModelColour body, ModelColour dark);

// Player 1's (red) and player 2's (blue) colours.
inline constexpr ModelColour kBodyColour[2] = {{1, 0, 0}, {0, 0, 1}};
inline constexpr ModelColour kDarkColour[2] = {{0.3f, 0, 0}, {0, 0, 0.3f}};
