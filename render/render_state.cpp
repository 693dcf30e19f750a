// The fixed render state of the game: blending, fog parameters, the light, the material and the
// sixteen textures, set once when the rendering context is made.
#include "render/render_state.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "devices/load_tables.h"
#include "devices/texture.h"

TextureSet textures{};

namespace {

constexpr GLfloat kFogColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr GLfloat kFogDensity = 0.005f;  // per world unit: the scene fades out within ~400 units

constexpr GLfloat kLightAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
constexpr GLfloat kLightDiffuse[4] = {0.7f, 0.7f, 0.7f, 1.0f};
constexpr GLfloat kLightSpecular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr GLfloat kMaterialSpecular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr GLint kMaterialShininess = 128;  // the sharpest highlight the GL accepts

// Whether the context's extension string holds `name` as a whole word.
bool hasExtension(const char* name) {
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (list == nullptr) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr;
         at = std::strstr(at + length, name)) {
        const bool startsWord = at == list || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

void setFogParameters() {
    glFogfv(GL_FOG_COLOR, kFogColour);
    glFogi(GL_FOG_MODE, GL_EXP2);
    glFogf(GL_FOG_DENSITY, kFogDensity);
    // The default absolute eye-z is computed per vertex and interpolated: the floor and walls,
    // single quads with corners thousands of units away, would come out black right in front of
    // the eye. The eye-plane distance interpolates correctly and fogs per fragment.
    if (hasExtension("GL_NV_fog_distance")) glFogi(GL_FOG_DISTANCE_MODE_NV, GL_EYE_PLANE);
}

void loadTextures() {
    textures.grid = loadImage(kImageLoads[kGridImage]);
    textures.characters = loadImage(kImageLoads[kCharactersImage]);
    for (int digit = 0; digit < kDigitImageCount; ++digit) {
        textures.digits[digit] = loadImage(kImageLoads[digitImage(digit)]);
    }
    textures.pausedSign = loadImage(kImageLoads[kPausedImage]);
    textures.winnerSign = loadImage(kImageLoads[kWinnerImage]);
    textures.crash = loadImage(kImageLoads[kCrashImage]);
    textures.crash2 = loadImage(kImageLoads[kCrash2Image]);
}

}  // namespace

void initRenderState() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_BLEND);  // on for good: trails, signs and explosions all blend
    setFogParameters();  // fog itself is switched every frame by the darkness option
    glFrontFace(GL_CW);
    loadTextures();
    // Lighting stays on only until the first frame, which lights the cycle models alone.
    glEnable(GL_LIGHTING);
    glLightfv(GL_LIGHT0, GL_AMBIENT, kLightAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kLightDiffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, kLightSpecular);
    glLightfv(GL_LIGHT0, GL_POSITION, kLightPosition);  // given again under every view's camera
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glMaterialfv(GL_FRONT, GL_SPECULAR, kMaterialSpecular);
    glMateriali(GL_FRONT, GL_SHININESS, kMaterialShininess);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHT0);
    glShadeModel(GL_SMOOTH);
}
