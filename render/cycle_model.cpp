// The cycle model: two wheels of GLU cylinders and disks, two fins with a curved top strip and a
// centre plate, in a design frame scaled down to the arena's units.
#include "render/cycle_model.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "render/player_colours.h"

namespace {

// The colour of one part of the model.
using ModelColour = Rgb;

constexpr ModelColour kGrey = {0.8f, 0.8f, 0.8f};
constexpr GLfloat kDesignScale = 0.35f;  // design units to world units
constexpr GLfloat kWheelRadius = 22.0f;  // design units; also the axle height

// One wheel's parts along its axle, in design x.
struct WheelShape {
    GLfloat centreZ;        // axle position along the design z
    GLfloat treadHalf;      // half the tread width
    GLfloat sidewallOuter;  // where the sidewall ends
    GLfloat faceRadius;     // radius of the sidewall's opening and of the dark face
    GLfloat hubInner;       // where the hub starts
    GLfloat hubOuter;       // where the hub and its cap end
    GLfloat facePosition;   // where the dark faces sit
    GLint faceSlices;
};

constexpr WheelShape kLeadingWheel = {-150.0f, 12.0f, 21.0f, 14.0f, 13.0f, 18.0f, 11.0f, 10};
constexpr WheelShape kTrailingWheel = {-49.0f, 2.0f, 6.0f, 16.0f, 5.0f, 9.0f, 1.0f, 15};

constexpr GLint kRimSlices = 15;
constexpr GLint kHubSlices = 10;
constexpr GLfloat kHubLarge = 5.0f;
constexpr GLfloat kHubSmall = 3.0f;

// Fin arc: angles in radians from 120 degrees in steps of just under 15 while below 240.
constexpr float kArcStart = 2.0943952f;
constexpr float kArcStep = 0.26179168f;
constexpr double kArcEnd = 4.1887902047863905;
constexpr float kArcRadius = 34.0f;
constexpr GLfloat kTopDepth = -10.0f;  // the top strip joins the two fins' planes, 10 apart

// Each colour is given once, where it changes: with colour material on, every glColor is a
// change of the material the GL must take in before the next part.
void colour(ModelColour c) {
    glColor3f(c.r, c.g, c.b);
}

// Moves along the wheel frame's z (the axle) from `at` to `to`, keeping track in `at`.
void moveAlongAxle(GLfloat& at, GLfloat to) {
    glTranslatef(0.0f, 0.0f, to - at);
    at = to;
}

void buildWheel(GLUquadric* q, const WheelShape& w, ModelColour body, ModelColour dark) {
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, w.centreZ);
    glTranslatef(0.0f, kWheelRadius, 0.0f);
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    GLfloat at = 0.0f;
    colour(body);
    moveAlongAxle(at, -w.treadHalf);
    gluCylinder(q, kWheelRadius, kWheelRadius, 2 * w.treadHalf, kRimSlices, 1);
    moveAlongAxle(at, w.treadHalf);
    gluCylinder(q, kWheelRadius, w.faceRadius, w.sidewallOuter - w.treadHalf, kRimSlices, 1);
    colour(kGrey);
    moveAlongAxle(at, w.hubInner);
    gluCylinder(q, kHubLarge, kHubSmall, w.hubOuter - w.hubInner, kHubSlices, 1);
    moveAlongAxle(at, w.hubOuter);
    gluDisk(q, 0.0, kHubSmall, kHubSlices, 1);
    // The dark faces are unlit and one-sided, each showing outward from its side of the wheel.
    glDisable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    colour(dark);
    glFrontFace(GL_CW);
    moveAlongAxle(at, -w.facePosition);
    gluDisk(q, 0.0, w.faceRadius, w.faceSlices, 1);
    glFrontFace(GL_CCW);
    moveAlongAxle(at, w.facePosition);
    gluDisk(q, 0.0, w.faceRadius, w.faceSlices, 1);
    glDisable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    colour(body);
    moveAlongAxle(at, -w.sidewallOuter);
    gluCylinder(q, w.faceRadius, kWheelRadius, w.sidewallOuter - w.treadHalf, kRimSlices, 1);
    colour(kGrey);
    moveAlongAxle(at, -w.hubOuter);
    gluCylinder(q, kHubSmall, kHubLarge, w.hubOuter - w.hubInner, kHubSlices, 1);
    gluDisk(q, 0.0, kHubSmall, kHubSlices, 1);
    glPopMatrix();
}

// Places a fin's frame: its apex on the body's centre line, `side` units to the side, the arc
// turned upward, stretched along the body.
void placeFin(GLfloat side, GLfloat turn) {
    glTranslatef(0.0f, 32.0f, -100.0f);
    glTranslatef(side, 0.0f, 0.0f);
    glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(turn, 0.0f, 1.0f, 0.0f);
    glScalef(2.0f, 0.9f, 1.0f);
}

// The fin's arc point for angle `a` (radians) in the fin's frame.
void arcPoint(float a, GLfloat& x, GLfloat& y) {
    x = static_cast<GLfloat>(kArcRadius * std::sin(a));
    y = static_cast<GLfloat>(kArcRadius * std::cos(a));
}

void finFan() {
    glBegin(GL_TRIANGLE_FAN);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    for (float a = kArcStart; a < kArcEnd; a += kArcStep) {
        GLfloat x, y;
        arcPoint(a, x, y);
        glVertex3f(x, y, 0.0f);
    }
    glEnd();
}

void topStrip() {
    glBegin(GL_TRIANGLE_STRIP);
    glNormal3f(0.0f, -1.0f, 0.0f);
    for (float a = kArcStart; a < kArcEnd; a += kArcStep) {
        GLfloat x, y;
        arcPoint(a, x, y);
        glVertex3f(x, y, 0.0f);
        glVertex3f(x, y, kTopDepth);
    }
    glEnd();
}

// The vertical plate on the centre line; it has no normal of its own and takes the top strip's,
// so it is lit as facing down: deliberate, part of the model's look.
void centrePlate() {
    glPushMatrix();
    glTranslatef(0.0f, 14.0f, -140.0f);
    glBegin(GL_QUADS);
    glVertex3i(0, 0, 0);
    glVertex3i(0, 40, 0);
    glVertex3i(0, 40, 79);
    glVertex3i(0, 0, 79);
    glEnd();
    glPopMatrix();
}

// Issues the model's commands into the display list being compiled. Normals are never
// renormalised: the scale lengthens them and so brightens the model and widens its highlights;
// deliberate, part of its look.
void buildCycleModel(GLUquadric* q, ModelColour body, ModelColour dark) {
    glPushMatrix();
    glTranslatef(0.0f, -20.0f, 0.0f);  // the wheels stand 20 units below the cycle's position
    glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    glPushMatrix();
    glScalef(kDesignScale, kDesignScale, kDesignScale);
    buildWheel(q, kLeadingWheel, body, dark);
    buildWheel(q, kTrailingWheel, body, dark);
    glEnable(GL_CULL_FACE);
    glPushMatrix();
    placeFin(5.0f, 90.0f);
    colour(body);
    glFrontFace(GL_CW);
    finFan();
    glPopMatrix();
    glPushMatrix();
    placeFin(-5.0f, 270.0f);
    finFan();
    topStrip();
    glFrontFace(GL_CCW);
    glPopMatrix();
    glDisable(GL_CULL_FACE);
    centrePlate();
    glPopMatrix();
    glPopMatrix();
}

// The models are compiled into two consecutive display lists, player 1's first.
constexpr GLsizei kModelListCount = 2;

// The first of the two model lists; 0 while there are none. Set by createCycleModels, cleared
// by deleteCycleModels; lives as long as the rendering context it was made in.
GLuint firstModelList = 0;

}  // namespace

void createCycleModels() {
    // The quadric is needed only while the lists are compiled.
    GLUquadric* quadric = gluNewQuadric();
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    firstModelList = glGenLists(kModelListCount);
    for (int player = 0; player < kModelListCount; ++player) {
        glNewList(firstModelList + static_cast<GLuint>(player), GL_COMPILE);
        buildCycleModel(quadric, kPlayerColour[player], kPlayerDarkColour[player]);
        glEndList();
    }
    gluDeleteQuadric(quadric);
}

void deleteCycleModels(bool contextCurrent) {
    if (contextCurrent && firstModelList != 0) glDeleteLists(firstModelList, kModelListCount);
    firstModelList = 0;
}

void drawCycleModel(int player) {
    if (firstModelList != 0) glCallList(firstModelList + static_cast<GLuint>(player));
}
