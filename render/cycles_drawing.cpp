// The cycles: each riding player's display-listed model placed at the head of its trail.
#include "render/cycles_drawing.h"

#include <GL/gl.h>

#include "game/game_state.h"
#include "render/cycle_model.h"

void drawCycles() {
    for (int p = 0; p < 2; ++p) {
        const PlayerState& player = gameState.players[p];
        if (player.crashed) continue;
        glDisable(GL_TEXTURE_2D);
        const Trail& trail = player.trail;
        glPushMatrix();
        glTranslatef(trail.endX[trail.headIndex], player.cycle.y, trail.endZ[trail.headIndex]);
        // The model is built facing its +z; this turns it to travel along the heading.
        glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
        glRotatef(-player.cycle.heading, 0.0f, 1.0f, 0.0f);
        drawCycleModel(p);
        glPopMatrix();
    }
}
