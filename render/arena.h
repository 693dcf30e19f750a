// The arena in one view: its four boundary walls and the grid floor, a painted background.
#pragma once

// Draws the walls and the floor of view `view` (0 or 1) with the depth test off, then turns on the
// depth test and lighting and sets the front face GL_CCW for the cycles.
void drawArena(int view);
