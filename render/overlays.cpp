// What lies over each view: the crossed explosion billboards of crashed cycles, and the flat
// overlays fixed to the view (the paused sign, the blinking winner sign, the two score digits).
#include "render/overlays.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "game/game_state.h"
#include "render/player_colours.h"
#include "render/render_state.h"
#include "render/view_geometry.h"

namespace {

constexpr GLfloat kExplosionAhead = 40.0f;  // the billboard's centre ahead of the cycle

constexpr double kOverlayFieldOfView = 50.0;  // degrees, whatever the player's zoom
// The overlays are laid out on the plane 0.1 in front of the eye, the near clipping plane,
// where rounding would clip them. They are drawn at twice that distance with x and y scaled by
// two instead, which puts every point at the same place on the screen.
constexpr GLfloat kOverlayLayoutDistance = 0.1f;
constexpr GLfloat kOverlayScale = 2.0f;

constexpr GLfloat kSignHalfWidth = 0.08f;  // overlay units at the layout distance
constexpr GLfloat kSignHalfHeight = 0.03f;
constexpr GLfloat kDigitHalfSide = 0.003f;
constexpr GLfloat kScoreRaise = 0.04f;     // the digits' centre above the view's centre line
constexpr GLfloat kDigitSpacing = 0.005f;  // deliberate: the digits overlap by 0.001
constexpr int kTopScore = 10;              // shown as 1 0
// A view alone in the window shows both scores: its own player's left of the centre, the
// other's right of it, each in its player's colour.
constexpr GLfloat kOwnScoreShift = -0.012f;
constexpr GLfloat kOtherScoreShift = 0.016f;  // from the own score's first digit

// A textured rectangle around the current origin, the image upright.
void overlayQuad(GLfloat halfWidth, GLfloat halfHeight) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-halfWidth, -halfHeight, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-halfWidth, halfHeight, 0);
    glTexCoord2f(1, 1);
    glVertex3f(halfWidth, halfHeight, 0);
    glTexCoord2f(1, 0);
    glVertex3f(halfWidth, -halfHeight, 0);
    glEnd();
}

void drawDigit(GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    overlayQuad(kDigitHalfSide, kDigitHalfSide);
}

void sign(GLuint texture, const Rgb& c) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4f(c.r, c.g, c.b, 1);
    overlayQuad(kSignHalfWidth, kSignHalfHeight);
}

// A corner truncated toward zero as a cast does, held within GLint's range: one frame after a
// long suspend can grow an explosion beyond what an int holds.
GLint truncatedCorner(GLfloat v) {
    constexpr GLfloat kLargest = 2147483520.0f;  // the largest float below 2^31
    if (!(v < kLargest)) return static_cast<GLint>(kLargest);
    if (!(v > -kLargest)) return static_cast<GLint>(-kLargest);
    return static_cast<GLint>(v);
}

// One billboard quad of player p's explosion; player 2's corners go through integers.
void explosionQuad(int p, GLfloat w, GLfloat t) {
    glBegin(GL_QUADS);
    if (p == 0) {
        glTexCoord2f(0, 0);
        glVertex3f(-w, kExplosionBottom, 0);
        glTexCoord2f(0, 1);
        glVertex3f(-w, t, 0);
        glTexCoord2f(1, 1);
        glVertex3f(w, t, 0);
        glTexCoord2f(1, 0);
        glVertex3f(w, kExplosionBottom, 0);
    } else {
        // Deliberate: player 2's explosion corners are truncated toward zero.
        const GLint wi = truncatedCorner(w);
        const GLint ti = truncatedCorner(t);
        const GLint bottom = truncatedCorner(kExplosionBottom);
        glTexCoord2f(0, 0);
        glVertex3i(-wi, bottom, 0);
        glTexCoord2f(0, 1);
        glVertex3i(-wi, ti, 0);
        glTexCoord2f(1, 1);
        glVertex3i(wi, ti, 0);
        glTexCoord2f(1, 0);
        glVertex3i(wi, bottom, 0);
    }
    glEnd();
}

void drawExplosion(int p) {
    const PlayerState& player = gameState.players[p];
    const Trail& trail = player.trail;
    glPushMatrix();
    glTranslatef(trail.endX[trail.headIndex], player.cycle.y, trail.endZ[trail.headIndex]);
    switch (player.direction & 3) {
        case 0:
            glTranslatef(0, 0, -kExplosionAhead);
            break;
        case 1:
            glTranslatef(kExplosionAhead, 0, 0);
            break;
        case 2:
            glTranslatef(0, 0, kExplosionAhead);
            break;
        case 3:
            glTranslatef(-kExplosionAhead, 0, 0);
            break;
    }
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, p == 0 ? textures.crash : textures.crash2);
    // Alpha 0: the image is added onto the view, its black leaving the view unchanged.
    glColor4f(1, 1, 1, 0);
    explosionQuad(p, player.explosionHalfWidth, player.explosionTop);
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    explosionQuad(p, player.explosionHalfWidth, player.explosionTop);
    glPopMatrix();
}

}  // namespace

void drawExplosions(int, const bool shown[2]) {
    if (!viewsHaveArea()) return;
    for (int player = 0; player < 2; ++player) {
        if (shown[player]) drawExplosion(player);
    }
}

void drawPausedSign(int view) {
    if (!viewsHaveArea()) return;
    glPopMatrix();  // the view's camera
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kOverlayFieldOfView, viewAspect(), kNearPlane, gameState.farPlane);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The overlays go into the projection matrix, so the model-view stays the identity and fog
    // sees them at eye depth 0: unfogged.
    glTranslatef(0, 0, -kOverlayScale * kOverlayLayoutDistance);
    glScalef(kOverlayScale, kOverlayScale, 1);
    if (gameState.paused) sign(textures.pausedSign, kPlayerColour[view]);
}

namespace {

// Player p's two score digits in its colour, the first at the current origin; the origin moves
// to the second.
void drawScore(int p) {
    const std::int32_t score = gameState.players[p].score;
    const Rgb& c = kPlayerColour[p];
    glColor3f(c.r, c.g, c.b);
    drawDigit(textures.digits[score == kTopScore ? 1 : 0]);
    glTranslatef(kDigitSpacing, 0, 0);
    if (score == kTopScore || score == 0) {
        drawDigit(textures.digits[0]);
    } else if (score >= 1 && score <= 9) {
        drawDigit(textures.digits[score]);
    }
}

}  // namespace

void drawWinnerSignAndScore(int view) {
    if (!viewsHaveArea()) return;
    const PlayerState& player = gameState.players[view];
    if (player.hasWon && !gameState.paused && gameState.winnerVisible) {
        sign(textures.winnerSign, kPlayerColour[view]);
    }
    glTranslatef(0, kScoreRaise, 0);
    if (viewLayout.onlyView == kBothViews) {
        drawScore(view);
        return;
    }
    glTranslatef(kOwnScoreShift, 0, 0);
    drawScore(view);
    glTranslatef(kOtherScoreShift - kDigitSpacing, 0, 0);
    drawScore(1 - view);
}
