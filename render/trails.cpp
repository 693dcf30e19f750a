// The trails: a translucent wall quad per finished segment, the head segment shading to white
// over its last 50 units, and a white strip from the cycle's position to its rear wheel.
#include "render/trails.h"

#include <GL/gl.h>

#include "game/game_state.h"
#include "render/player_colours.h"

namespace {

struct Rgba {
    GLfloat r, g, b, a;
};

constexpr Rgba withAlpha(const Rgb& c, GLfloat alpha) {
    return {c.r, c.g, c.b, alpha};
}

constexpr Rgba kTrailColour[2] = {withAlpha(kPlayerColour[0], kTrailAlpha),
                                  withAlpha(kPlayerColour[1], kTrailAlpha)};
constexpr Rgba kGlowColour = {1, 1, 1, 0.85f};
constexpr Rgba kStripTipColour = {1, 1, 1, 1};

constexpr GLfloat kTrailBottom = kFloorHeight;  // walls stand on the floor
constexpr GLfloat kGlowLength = 50.0f;          // the head segment's shaded end, world units
constexpr GLfloat kStripLength = 10.0f;         // from the cycle's position to the rear wheel
constexpr GLfloat kStripSlope = 5.0f;           // the strip's top sinks this much toward its tip

// Unit step of each Direction in the xz-plane.
constexpr GLfloat kStepX[4] = {0, 1, 0, -1};
constexpr GLfloat kStepZ[4] = {-1, 0, 1, 0};

void colour(const Rgba& c) {
    glColor4f(c.r, c.g, c.b, c.a);
}

void vertex(GLfloat x, GLfloat y, GLfloat z) {
    glVertex3f(x, y, z);
}

// Player p's trail quads, inside the caller's glBegin(GL_QUADS), starting in its trail colour.
void drawTrail(int p) {
    const PlayerState& player = gameState.players[p];
    const Trail& trail = player.trail;
    const GLfloat h = player.wallHeight;
    const Rgba& c = kTrailColour[p];
    const int n = trail.headIndex;
    const Direction direction = player.direction & 3;
    const GLfloat dx = kStepX[direction];
    const GLfloat dz = kStepZ[direction];

    for (int i = 0; i < n; ++i) {
        vertex(trail.startX[i], kTrailBottom, trail.startZ[i]);
        vertex(trail.startX[i], h, trail.startZ[i]);
        vertex(trail.endX[i], h, trail.endZ[i]);
        vertex(trail.endX[i], kTrailBottom, trail.endZ[i]);
    }

    const GLfloat sx = trail.startX[n], sz = trail.startZ[n];
    const GLfloat ex = trail.endX[n], ez = trail.endZ[n];
    if (!player.crashed) {
        const GLfloat tipX = ex + kStripLength * dx, tipZ = ez + kStripLength * dz;
        colour(kGlowColour);
        vertex(ex, kTrailBottom, ez);
        vertex(ex, h, ez);
        colour(kStripTipColour);
        vertex(tipX, h - kStripSlope, tipZ);
        vertex(tipX, kTrailBottom, tipZ);
    }

    const GLfloat length = (ex - sx) * dx + (ez - sz) * dz;
    GLfloat glowX = sx, glowZ = sz;  // where the shading toward the head begins
    if (length > kGlowLength) {
        glowX = ex - kGlowLength * dx;
        glowZ = ez - kGlowLength * dz;
    }
    colour(c);
    vertex(glowX, kTrailBottom, glowZ);
    vertex(glowX, h, glowZ);
    colour(kGlowColour);
    vertex(ex, h, ez);
    vertex(ex, kTrailBottom, ez);
    if (length > kGlowLength) {
        colour(c);
        vertex(sx, kTrailBottom, sz);
        vertex(sx, h, sz);
        vertex(glowX, h, glowZ);
        vertex(glowX, kTrailBottom, glowZ);
    }
}

}  // namespace

void drawTrails(int view) {
    glEnable(GL_BLEND);  // off for the opaque arena and cycles
    // The two views issue the same four calls in different orders; the order is kept as is.
    if (view == 0) {
        glDisable(GL_LIGHTING);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_TEXTURE_2D);
        glFrontFace(GL_CW);
    } else {
        glDisable(GL_TEXTURE_2D);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glFrontFace(GL_CW);
        glDisable(GL_LIGHTING);
    }
    colour(kTrailColour[0]);
    glBegin(GL_QUADS);
    drawTrail(0);
    colour(kTrailColour[1]);
    drawTrail(1);
    glEnd();
    glDisable(GL_DEPTH_TEST);
}
