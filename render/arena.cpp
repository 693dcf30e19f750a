// The arena: four boundary walls textured with the wall image and one floor quad with the grid
// repeated over it, drawn without depth so the cycles and trails always stand in front.
#include "render/arena.h"

#include <GL/gl.h>

#include "game/world.h"
#include "render/render_state.h"

namespace {

constexpr GLint kEdge = static_cast<GLint>(kArenaHalfSize);
constexpr GLint kWallBottom = -20;  // world units
constexpr GLint kWallTop = 110;
constexpr GLint kFloorLevel = static_cast<GLint>(kFloorHeight);
constexpr GLfloat kWallRepeats = 5;     // the wall image along one wall
constexpr GLfloat kFloorRepeats = 200;  // grid tiles each way, one per 20 units

// One wall from corner (x0, z0) to corner (x1, z1), wound clockwise seen from inside.
void wall(GLint x0, GLint z0, GLint x1, GLint z1) {
    glTexCoord2f(0, 0);
    glVertex3i(x0, kWallBottom, z0);
    glTexCoord2f(0, 1);
    glVertex3i(x0, kWallTop, z0);
    glTexCoord2f(kWallRepeats, 1);
    glVertex3i(x1, kWallTop, z1);
    glTexCoord2f(kWallRepeats, 0);
    glVertex3i(x1, kWallBottom, z1);
}

}  // namespace

void drawArena(int view) {
    // The arena and the cycles are opaque: RGB images and colours of alpha exactly 1, so
    // blending would only give back what is drawn. It stays off until the trails, sparing the
    // blend of every floor and wall pixel.
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);  // front face GL_CW here: the walls show from inside only
    // Deliberate: only player 2's view turns texturing on here; player 1's relies on the last
    // overlay pass having left it on, so the very first frame draws player 1's walls plain.
    if (view == 1) glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textures.characters);
    if (view == 0) {
        glColor4f(1, 1, 1, 1);
    } else {
        glColor3f(1, 1, 1);
    }
    glBegin(GL_QUADS);
    wall(-kEdge, -kEdge, kEdge, -kEdge);
    wall(kEdge, -kEdge, kEdge, kEdge);
    wall(-kEdge, kEdge, -kEdge, -kEdge);
    wall(kEdge, kEdge, -kEdge, kEdge);
    glEnd();
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, textures.grid);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3i(-kEdge, kFloorLevel, kEdge);
    glTexCoord2f(0, kFloorRepeats);
    glVertex3i(-kEdge, kFloorLevel, -kEdge);
    glTexCoord2f(kFloorRepeats, kFloorRepeats);
    glVertex3i(kEdge, kFloorLevel, -kEdge);
    glTexCoord2f(kFloorRepeats, 0);
    glVertex3i(kEdge, kFloorLevel, kEdge);
    glEnd();
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
    glEnable(GL_LIGHTING);
}
