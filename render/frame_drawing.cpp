// The frame's two views: the clear and the fog switch for the whole window, then per player the
// view rectangle, projection, camera and light, and the scene of arena, cycles and trails.
#include "render/frame_drawing.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "game/game_state.h"
#include "render/arena.h"
#include "render/cycles_drawing.h"
#include "render/render_state.h"
#include "render/trails.h"
#include "render/view_geometry.h"

void coverClientArea(std::int32_t width, std::int32_t height) {
    glViewport(0, 0, width, height);
}

void beginViews() {
    if (!viewsHaveArea()) return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (gameState.darkness) {
        glEnable(GL_FOG);
    } else {
        glDisable(GL_FOG);
    }
}

void drawPlayerView(int view) {
    if (!viewsHaveArea()) return;
    const PlayerState& player = gameState.players[view];
    const GLsizei width = gameState.viewportWidth;
    const GLsizei height = viewHeight();
    glDisable(GL_LIGHTING);
    // Player 1 on top (window y grows upward); with an odd client height the top row is in
    // neither view. A view alone has the whole client area.
    const bool upper = view == 0 && viewLayout.onlyView == kBothViews;
    glViewport(0, upper ? height : 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(player.fieldOfView, viewAspect(), kNearPlane, gameState.farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushMatrix();  // popped before the view's overlays
    // Player 2's camera angles are stored half turned; this turns its view back.
    if (view == 1) glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    glTranslatef(0.0f, 0.0f, player.cameraDistance);
    glMultMatrixf(player.viewMatrix);
    glTranslatef(-player.camera.x, -player.camera.y, -player.camera.z);
    glLightfv(GL_LIGHT0, GL_POSITION, kLightPosition);  // fixed in the world
    drawArena(view);
    drawCycles();
    // Hands the view's floor, walls and cycles over to the software rasterizer's threads, which
    // shade them while this thread sets up the trails' many small triangles: the same pixels,
    // with the two kinds of work side by side instead of one after the other.
    glFlush();
    drawTrails(view);
}
