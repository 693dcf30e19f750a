// The drawn frame, probed pixel by pixel on a real context: both views, cycles, trails, crash
// effects, the signs and the score, darkness, missing images and the view rectangles.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/shell_state.h"
#include "cycles/camera.h"
#include "cycles/steering.h"
#include "game/game_state.h"
#include "platform/sim/sim_platform.h"
#include "render/cycle_model.h"
#include "render/frame_drawing.h"
#include "render/overlays.h"
#include "render/player_colours.h"
#include "render/render_state.h"
#include "tests/gl/png_capture.h"

namespace {

constexpr int kClientWidth = 640;
constexpr int kClientHeight = 460;
constexpr int kHalf = kClientHeight / 2;

struct Pixel {
    int r, g, b;
};

Pixel readPixel(int x, int y) {
    unsigned char p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

// The RGBA bytes of a rectangle of the window (x, y: its lower left corner, window pixels).
std::vector<unsigned char> readRegion(int x, int y, int width, int height) {
    std::vector<unsigned char> block(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    return block;
}

// How much player p's colour (red for player 1, blue for player 2) stands out over the other
// two channels, summed over a square of side 2 * half + 1 around (x, y).
int tintAround(int p, int x, int y, int half) {
    const std::vector<unsigned char> block =
        readRegion(x - half, y - half, 2 * half + 1, 2 * half + 1);
    int tint = 0;
    for (std::size_t i = 0; i < block.size(); i += 4) {
        const int r = block[i], g = block[i + 1], b = block[i + 2];
        tint += p == 0 ? r - (g + b) / 2 : b - (r + g) / 2;
    }
    return tint;
}

// A 1 x 1 texture of the grey level `grey` with alpha equal to it, as the game's images carry.
GLuint solidTexture(unsigned char grey) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const unsigned char texel[4] = {grey, grey, grey, grey};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return name;
}

// Window pixel of overlay point (x, y) of view k, in the overlays' layout units (the plane 0.1
// in front of the eye with a 50 degree field of view).
Pixel overlayPixel(int k, double x, double y) {
    const double halfHeight = 0.1 * std::tan(25.0 * 3.14159265358979 / 180.0);
    const double aspect = static_cast<float>(kClientWidth) / static_cast<float>(kHalf);
    const double centreY = (k == 0 ? kHalf : 0) + kHalf / 2.0;
    return {static_cast<int>(kClientWidth / 2.0 + x / (halfHeight * aspect) * kClientWidth / 2.0),
            static_cast<int>(centreY + y / halfHeight * kHalf / 2.0), 0};
}

// Keeps the texture set as it was around a test that changes it.
class TextureSetGuard {
   public:
    TextureSetGuard() : saved_(textures) {}
    ~TextureSetGuard() { textures = saved_; }

   private:
    TextureSet saved_;
};

void setClientSize(int width, int height) {
    glViewport(0, 0, width, height);
    gameState.viewportWidth = width;
    gameState.viewportHalfHeight = height / 2;
}

// Camera distance of each mode for player k (player 1's are stored negative).
float modeDistance(int k, float magnitude) {
    return k == 0 ? -magnitude : magnitude;
}

class RenderTest : public ::testing::Test {
   public:
    static void SetUpTestSuite() {
        initRenderState();
        createCycleModels();
        shellState.drawing = true;
    }

    static void TearDownTestSuite() { deleteCycleModels(true); }

    void SetUp() override {
        sim::setCounter(0, 1000000);
        gameState = initialGameState();
        resetRound();
        gameState.paused = false;
        gameState.frameDelta = 0.01f;
        setClientSize(kClientWidth, kClientHeight);
        rideForward(0, 200.0f);
        rideForward(1, 200.0f);
        // A first frame leaves the overlay state the steady frames start from. The views run the
        // game's own steps between their parts: the crash timer, the explosion's growth, the blink.
        runViews();
    }

    // Moves player k `distance` units straight ahead from its start and places its camera.
    static void rideForward(int k, float distance) {
        PlayerState& player = gameState.players[k];
        const float sign = k == 0 ? -1.0f : 1.0f;  // player 1 rides toward -z, player 2 to +z
        player.cycle.y = kCycleHeight;
        player.trail.endX[0] = player.trail.startX[0];
        player.trail.endZ[0] = player.trail.startZ[0] + sign * distance;
        player.cycle.x = player.trail.endX[0];
        player.cycle.z = player.trail.endZ[0];
        placeCamera(k);
    }

    static void placeCamera(int k) {
        PlayerState& player = gameState.players[k];
        placeEye(k, player.camera, player.cycle);
        buildViewMatrix(k, player.camera);
    }

    static void setMode(float magnitude) {
        for (int k = 0; k < 2; ++k)
            gameState.players[k].cameraDistance = modeDistance(k, magnitude);
    }

    // Both cycles riding toward each other on parallel lines 120 apart, 600 units between them:
    // each view has the other cycle ahead and its trail stretching away behind it.
    static void faceEachOther() {
        PlayerState& one = gameState.players[0];
        PlayerState& two = gameState.players[1];
        one.trail.startX[0] = -60.0f;
        two.trail.startX[0] = 60.0f;
        rideForward(0, 700.0f);
        rideForward(1, 700.0f);
    }

    // Where world point (x, y, z) lands in view k: window pixel and eye-plane distance. Draws a
    // throwaway view to learn the matrices, so call it before the frame that is probed.
    struct Spot {
        int x, y;
        double eyeDepth;  // world units in front of the eye
    };
    static Spot onScreen(int k, double x, double y, double z) {
        drawPlayerView(k);
        GLdouble modelView[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        drawPausedSign(k);
        drawWinnerSignAndScore(k);
        GLdouble wx, wy, wz;
        gluProject(x, y, z, modelView, projection, viewport, &wx, &wy, &wz);
        const double eyeZ = modelView[2] * x + modelView[6] * y + modelView[10] * z + modelView[14];
        return {static_cast<int>(wx), static_cast<int>(wy), -eyeZ};
    }

    // Where the middle of player p's model stands in view k.
    static Spot modelSpot(int k, int p) {
        const PlayerState& player = gameState.players[p];
        const float ahead = 35.0f;  // the model spans about 9.5 to 60 ahead of the position
        const double r = player.cycle.heading * 3.14159265358979 / 180.0;
        return onScreen(k, player.cycle.x + ahead * std::sin(r), player.cycle.y - 12.0,
                        player.cycle.z - ahead * std::cos(r));
    }
};

// A 16 x 16 tile, dark with bright edges, repeating: stands in for the floor and wall images so
// the captures show the texture coordinates at work.
GLuint tileTexture(unsigned char r, unsigned char g, unsigned char b) {
    unsigned char texels[16 * 16 * 3];
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool edge = x == 0 || y == 0;
            unsigned char* t = texels + 3 * (16 * y + x);
            t[0] = edge ? r : r / 6, t[1] = edge ? g : g / 6, t[2] = edge ? b : b / 6;
        }
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 16, 16, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return name;
}

// Frames to look at (written when CYCLE_ARENA_CAPTURE_DIR is set): a round's start in each
// camera mode, and a crash.
TEST_F(RenderTest, CapturesTheLookOfTheGame) {
    TextureSetGuard guard;
    const bool standIns = textures.grid == 0;
    if (standIns) {
        textures.grid = tileTexture(120, 200, 255);
        textures.characters = tileTexture(255, 200, 80);
    }
    const struct {
        const char* name;
        float mode;
    } kShots[] = {{"third_person", kThirdPersonDistance},
                  {"first_person", kFirstPersonDistance},
                  {"sky_cam", kSkyCamDistance}};
    for (const auto& shot : kShots) {
        setMode(shot.mode);
        runViews();
        captureFrame(shot.name);
    }
    setMode(kThirdPersonDistance);
    faceEachOther();
    gameState.players[1].crashed = true;
    gameState.players[1].explosionHalfWidth = 60.0f;
    gameState.players[1].explosionTop = 40.0f;
    runViews();
    captureFrame("crash");
    gameState.paused = true;
    runViews();
    captureFrame("paused");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    if (standIns) {
        glDeleteTextures(1, &textures.grid);
        glDeleteTextures(1, &textures.characters);
    }
}

// Player p's trail point `back` units behind its cycle, halfway up its wall.
RenderTest::Spot trailSpot(int k, int p, float back) {
    const PlayerState& player = gameState.players[p];
    const double r = player.cycle.heading * 3.14159265358979 / 180.0;
    return RenderTest::onScreen(k, player.cycle.x - back * std::sin(r), 1.5,
                                player.cycle.z + back * std::cos(r));
}

TEST_F(RenderTest, EachViewInItsHalfShowsBothCyclesAndBothTrails) {
    faceEachOther();
    for (int k = 0; k < 2; ++k) {
        for (int p = 0; p < 2; ++p) {
            SCOPED_TRACE("view " + std::to_string(k) + ", player " + std::to_string(p));
            PlayerState& player = gameState.players[p];
            const Spot model = modelSpot(k, p);
            const Spot trail = trailSpot(k, p, p == k ? 30.0f : 100.0f);
            for (const Spot& spot : {model, trail}) {
                EXPECT_GE(spot.y, k == 0 ? kHalf : 0);
                EXPECT_LT(spot.y, k == 0 ? kClientHeight : kHalf);
            }
            runViews();
            const int modelTint = tintAround(p, model.x, model.y, 8);
            const int trailTint = tintAround(p, trail.x, trail.y, 4);

            player.crashed = true;
            player.explosionHalfWidth = 150.0f;  // no explosion either
            runViews();
            EXPECT_GT(modelTint, tintAround(p, model.x, model.y, 8) + 500);
            player.crashed = false;
            player.wallHeight = kFloorHeight;  // the walls flat on the floor
            runViews();
            EXPECT_GT(trailTint, tintAround(p, trail.x, trail.y, 4) + 200);
            player.wallHeight = 13.0f;
        }
    }
}

// Viewer v rides straight ahead; the other player has turned and crosses the viewer's line
// 400 units ahead, its wall broadside to the view.
void crossInFrontOf(int v) {
    const int o = 1 - v;
    RenderTest::rideForward(v, 400.0f);
    PlayerState& other = gameState.players[o];
    Trail& trail = other.trail;
    const float towardX = o == 0 ? 1.0f : -1.0f;  // player 1 turns to +x, player 2 to -x
    trail.endX[0] = trail.startX[0];
    trail.endZ[0] = 0.0f;
    trail.headIndex = 1;
    trail.startX[1] = trail.endX[0];
    trail.startZ[1] = 0.0f;
    trail.endX[1] = trail.startX[1] + towardX * 170.0f;
    trail.endZ[1] = 0.0f;
    other.direction = o == 0 ? 1 : 3;
    other.cycle = {trail.endX[1], kCycleHeight, 0.0f, 0.0f, o == 0 ? 90.0f : 270.0f, 0.0f};
    RenderTest::placeCamera(o);
}

TEST_F(RenderTest, TrailsAreTranslucentOverTheFloorAndTheirHeadsShadeToWhite) {
    for (int v = 0; v < 2; ++v) {
        SCOPED_TRACE("viewer " + std::to_string(v));
        SetUp();
        crossInFrontOf(v);
        const int o = 1 - v;
        const Trail& trail = gameState.players[o].trail;
        const Spot plain = onScreen(v, gameState.players[v].cycle.x, 1.5, 0.0);
        const float towardX = o == 0 ? 1.0f : -1.0f;
        const Spot head = onScreen(v, trail.endX[1] - towardX * 3.0f, 1.5, 0.0);

        gameState.players[o].wallHeight = kFloorHeight;
        runViews();
        const Pixel floor = readPixel(plain.x, plain.y);
        gameState.players[o].wallHeight = 13.0f;
        runViews();
        const Pixel wall = readPixel(plain.x, plain.y);
        const Pixel glow = readPixel(head.x, head.y);

        const Rgb& c = kPlayerColour[o];
        EXPECT_NEAR(wall.r, kTrailAlpha * 255 * c.r + (1 - kTrailAlpha) * floor.r, 3);
        EXPECT_NEAR(wall.g, kTrailAlpha * 255 * c.g + (1 - kTrailAlpha) * floor.g, 3);
        EXPECT_NEAR(wall.b, kTrailAlpha * 255 * c.b + (1 - kTrailAlpha) * floor.b, 3);
        EXPECT_GT(glow.g, wall.g + 150);  // the head turns white
        EXPECT_GT(std::min(glow.r, glow.b), 200);
    }
}

TEST_F(RenderTest, CrashedCycleIsGoneFromBothViewsAndItsExplosionAddsOntoThem) {
    faceEachOther();
    PlayerState& two = gameState.players[1];
    Spot model[2];
    std::vector<unsigned char> riding[2];
    for (int k = 0; k < 2; ++k) model[k] = modelSpot(k, 1);
    runViews();
    for (int k = 0; k < 2; ++k) riding[k] = readRegion(model[k].x - 8, model[k].y - 8, 17, 17);

    two.crashed = true;
    two.explosionHalfWidth = 150.0f;  // grown past its size: gone
    runViews();
    std::vector<unsigned char> before[2];
    int left[2], bottom[2], width[2], height[2];
    for (int k = 0; k < 2; ++k) {
        const std::vector<unsigned char> gone = readRegion(model[k].x - 8, model[k].y - 8, 17, 17);
        long changed = 0;
        for (std::size_t i = 0; i < gone.size(); ++i) changed += std::abs(gone[i] - riding[k][i]);
        EXPECT_GT(changed, 3000) << "view " << k;
    }

    two.explosionHalfWidth = 60.0f;
    two.explosionTop = 40.0f;
    // The billboard's two crossed quads stand 40 units ahead of the cycle.
    const double cx = two.cycle.x, cz = two.cycle.z + 40.0;
    for (int k = 0; k < 2; ++k) {
        int x0 = kClientWidth, y0 = kClientHeight, x1 = 0, y1 = 0;
        for (double dx : {-60.0, 60.0}) {
            for (double y : {two.cycle.y - 20.0, two.cycle.y + 40.0}) {
                for (const Spot& s : {onScreen(k, cx + dx, y, cz), onScreen(k, cx, y, cz + dx)}) {
                    x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
                    y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
                }
            }
        }
        left[k] = x0 + 2, bottom[k] = y0 + 2, width[k] = x1 - x0 - 4, height[k] = y1 - y0 - 4;
        ASSERT_GT(width[k], 10);
        ASSERT_GT(height[k], 10);
    }
    two.explosionHalfWidth = 150.0f;
    runViews();
    for (int k = 0; k < 2; ++k) before[k] = readRegion(left[k], bottom[k], width[k], height[k]);
    two.explosionHalfWidth = 60.0f;
    runViews();
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE("view " + std::to_string(k));
        const std::vector<unsigned char> after =
            readRegion(left[k], bottom[k], width[k], height[k]);
        long gained = 0;
        int darker = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (i % 4 == 3) continue;
            gained += after[i] - before[k][i];
            if (after[i] < before[k][i]) ++darker;
        }
        EXPECT_EQ(darker, 0);  // added onto the view, never covering it
        EXPECT_GT(gained, 10000);
    }
}

TEST_F(RenderTest, PausedSignCoversTheMiddleOfBothViewsInEachPlayersColour) {
    const Pixel centre[2] = {overlayPixel(0, 0, 0), overlayPixel(1, 0, 0)};
    runViews();
    const int playing[2] = {tintAround(0, centre[0].r, centre[0].g, 30),
                            tintAround(1, centre[1].r, centre[1].g, 30)};
    gameState.paused = true;
    runViews();
    for (int k = 0; k < 2; ++k) {
        EXPECT_GT(tintAround(k, centre[k].r, centre[k].g, 30), playing[k] + 5000) << "view " << k;
    }
}

TEST_F(RenderTest, WinnerSignShowsOnlyInTheWinnersViewWhileUnpausedAndBlinking) {
    const Pixel centre[2] = {overlayPixel(0, 0, 0), overlayPixel(1, 0, 0)};
    const struct {
        int winner;
        float blinkTimer;  // thirds of a second since the match was won; odd units show the sign
        bool shows;
    } kCases[] = {{0, 1.2f, true}, {0, 0.2f, false}, {1, 3.5f, true}, {1, 2.5f, false}};
    runViews();
    const int plain[2] = {tintAround(0, centre[0].r, centre[0].g, 30),
                          tintAround(1, centre[1].r, centre[1].g, 30)};
    for (const auto& c : kCases) {
        SCOPED_TRACE("winner " + std::to_string(c.winner) + " at " + std::to_string(c.blinkTimer));
        SetUp();
        gameState.players[c.winner].hasWon = true;
        gameState.winnerBlinkTimer = c.blinkTimer;
        runViews();
        for (int k = 0; k < 2; ++k) {
            const int tint = tintAround(k, centre[k].r, centre[k].g, 30);
            if (c.shows && k == c.winner) {
                EXPECT_GT(tint, plain[k] + 5000) << "view " << k;
            } else {
                EXPECT_EQ(tint, plain[k]) << "view " << k;
            }
        }
        gameState.paused = true;
        gameState.players[c.winner].hasWon = false;
        runViews();
        const int pausedOnly = tintAround(c.winner, centre[c.winner].r, centre[c.winner].g, 30);
        gameState.players[c.winner].hasWon = true;
        runViews();
        EXPECT_EQ(tintAround(c.winner, centre[c.winner].r, centre[c.winner].g, 30), pausedOnly);
    }
}

TEST_F(RenderTest, ScoreShowsTwoDigitsOfTheViewsOwnPlayer) {
    TextureSetGuard guard;
    // Each digit gets its own grey, so the probe tells which digit was drawn.
    auto greyOf = [](int digit) { return 40 + 20 * digit; };
    for (int digit = 0; digit < 10; ++digit) textures.digits[digit] = solidTexture(greyOf(digit));
    const struct { int score, tens, units; } kCases[] = {{0, 0, 0}, {7, 0, 7}, {10, 1, 0}};
    for (const auto& c : kCases) {
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE("score " + std::to_string(c.score) + " in view " + std::to_string(k));
            gameState.players[k].score = c.score;
            gameState.players[1 - k].score = 3;
            runViews();
            // Over the black sky a digit shows its grey in the player's colour.
            const Pixel tens = overlayPixel(k, -0.002, 0.04);
            const Pixel units = overlayPixel(k, 0.006, 0.04);
            const Pixel t = readPixel(tens.r, tens.g), u = readPixel(units.r, units.g);
            EXPECT_NEAR(k == 0 ? t.r : t.b, greyOf(c.tens), 2);
            EXPECT_NEAR(k == 0 ? u.r : u.b, greyOf(c.units), 2);
            EXPECT_EQ(k == 0 ? t.b : t.r, 0);
        }
    }
    for (int digit = 0; digit < 10; ++digit) glDeleteTextures(1, &textures.digits[digit]);
}

TEST_F(RenderTest, DarknessFadesTheFarWallsToBlackButNotWhatIsJustInFront) {
    faceEachOther();
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE("view " + std::to_string(k));
        const PlayerState& player = gameState.players[k];
        const double ahead = k == 0 ? -1.0 : 1.0;
        const Spot farWall = onScreen(k, 0.0, 60.0, ahead * kArenaHalfSize);
        const Spot nearFloor =
            onScreen(k, player.cycle.x + 40.0, kFloorHeight, player.cycle.z + ahead * 20.0);
        ASSERT_LT(nearFloor.eyeDepth, 120.0);
        gameState.darkness = false;
        runViews();
        const Pixel clear = readPixel(nearFloor.x, nearFloor.y);
        gameState.darkness = true;
        runViews();
        const Pixel fogged = readPixel(nearFloor.x, nearFloor.y);
        const double d = 0.005 * nearFloor.eyeDepth;
        const double kept = std::exp(-d * d);
        EXPECT_NEAR(fogged.r, kept * clear.r, 4);
        EXPECT_NEAR(fogged.g, kept * clear.g, 4);
        EXPECT_NEAR(fogged.b, kept * clear.b, 4);
        const Pixel wall = readPixel(farWall.x, farWall.y);
        EXPECT_LE(std::max({wall.r, wall.g, wall.b}), 2);
    }
}

TEST_F(RenderTest, WithEveryImageMissingSurfacesArePlainWhiteAndSignsPlainRectangles) {
    TextureSetGuard guard;
    char folder[] = "/tmp/render_test_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    char* home = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(folder), 0);
    initRenderState();
    ASSERT_EQ(chdir(home), 0);
    std::free(home);
    rmdir(folder);
    EXPECT_EQ(textures.grid, 0u);
    EXPECT_EQ(textures.pausedSign, 0u);

    faceEachOther();
    const Spot wall = onScreen(0, 0.0, 60.0, -kArenaHalfSize);
    const Spot floor = onScreen(0, 200.0, kFloorHeight, 0.0);
    PlayerState& two = gameState.players[1];
    two.crashed = true;
    two.explosionHalfWidth = 60.0f;
    two.explosionTop = 100.0f;
    const Spot explosionTop = onScreen(0, two.cycle.x, two.cycle.y + 90.0, two.cycle.z + 40.0);
    runViews();
    for (const Spot& s : {wall, floor, explosionTop}) {
        const Pixel p = readPixel(s.x, s.y);
        EXPECT_EQ(p.r + p.g + p.b, 3 * 255) << "at " << s.x << ", " << s.y;
    }

    gameState.paused = true;
    two.crashed = false;
    runViews();
    constexpr double kInside = 0.077, kOutside = 0.083;  // the sign's half width is 0.08
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE("view " + std::to_string(k));
        const Rgb& c = kPlayerColour[k];
        const int colour[3] = {static_cast<int>(255 * c.r), static_cast<int>(255 * c.g),
                               static_cast<int>(255 * c.b)};
        for (double x : {-kInside, kInside}) {
            for (double y : {-0.028, 0.0, 0.028}) {
                const Pixel at = overlayPixel(k, x, y);
                const Pixel p = readPixel(at.r, at.g);
                EXPECT_EQ(p.r, colour[0]);
                EXPECT_EQ(p.g, colour[1]);
                EXPECT_EQ(p.b, colour[2]);
            }
        }
        for (const Pixel& at : {overlayPixel(k, -kOutside, 0), overlayPixel(k, kOutside, 0),
                                overlayPixel(k, 0, 0.033)}) {
            const Pixel p = readPixel(at.r, at.g);
            EXPECT_FALSE(p.r == colour[0] && p.g == 0 && p.b == colour[2]) << at.r << ", " << at.g;
        }
    }
}

TEST_F(RenderTest, VeryFirstFrameDrawsPlayerOnesArenaUntextured) {
    TextureSetGuard guard;
    textures.characters = solidTexture(100);
    textures.grid = solidTexture(100);
    const Spot wall[2] = {onScreen(0, 0.0, 60.0, -kArenaHalfSize),
                          onScreen(1, 0.0, 60.0, kArenaHalfSize)};
    glDisable(GL_TEXTURE_2D);  // as the render state leaves it before any frame
    for (int frame = 0; frame < 2; ++frame) {
        runViews();
        EXPECT_EQ(readPixel(wall[0].x, wall[0].y).g, frame == 0 ? 255 : 100) << "frame " << frame;
        EXPECT_EQ(readPixel(wall[1].x, wall[1].y).g, 100) << "frame " << frame;
    }
    glDeleteTextures(1, &textures.characters);
    glDeleteTextures(1, &textures.grid);
}

TEST_F(RenderTest, OddClientHeightLeavesTheTopRowToNeitherView) {
    // Looking steeply down, the floor fills both views to their edges.
    gameState.players[0].camera.pitch = -1.2f;
    gameState.players[1].camera.pitch = 1.2f;
    for (int k = 0; k < 2; ++k) placeCamera(k);
    for (int height : {460, 459}) {
        SCOPED_TRACE("height " + std::to_string(height));
        setClientSize(kClientWidth, height);
        runViews();
        const int half = height / 2;
        auto rowSum = [](int y) {
            const std::vector<unsigned char> row = readRegion(0, y, kClientWidth, 1);
            long sum = 0;
            for (std::size_t i = 0; i < row.size(); ++i) sum += i % 4 == 3 ? 0 : row[i];
            return sum;
        };
        EXPECT_GT(rowSum(2 * half - 1), 0);  // player 1's top row
        EXPECT_GT(rowSum(half), 0);          // player 1's bottom row
        EXPECT_GT(rowSum(half - 1), 0);      // player 2's top row
        if (height % 2 == 1) {
            EXPECT_EQ(rowSum(height - 1), 0);  // only cleared
        }
    }
}

TEST_F(RenderTest, ClientBelowTwoPixelsHighDrawsNothing) {
    for (int height : {0, 1}) {
        SCOPED_TRACE("height " + std::to_string(height));
        glViewport(0, 0, kClientWidth, kClientHeight);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 1);
        setClientSize(kClientWidth, height);
        gameState.paused = true;
        runViews();
        const Pixel p = readPixel(0, 0);
        EXPECT_EQ(p.g, 255);
        EXPECT_EQ(p.r + p.b, 0);
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(RenderTest, RenderStateBeforeTheFirstFrame) {
    TextureSetGuard guard;
    initRenderState();
    GLint frontFace = 0;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    EXPECT_EQ(frontFace, GL_CW);
    GLfloat clear[4] = {1, 1, 1, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0] + clear[1] + clear[2], 0.0f);
    EXPECT_EQ(clear[3], 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions.find("GL_NV_fog_distance") != std::string::npos) {
        GLint mode = 0;
        glGetIntegerv(GL_FOG_DISTANCE_MODE_NV, &mode);
        EXPECT_EQ(mode, GL_EYE_PLANE);
    }
}

}  // namespace
