// The offscreen context is a real one: it clears and reads back, with a depth buffer, and resizes.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/offscreen_context.h"

TEST(OffscreenContext, ClearsAndReadsBackWithDepth) {
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 16);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Clears a width x height surface to the colour and reads its far corner back (RGBA).
static std::array<unsigned char, 4> clearAndReadFarCorner(GLint width, GLint height, GLfloat red,
                                                          GLfloat green, GLfloat blue) {
    glViewport(0, 0, width, height);
    glClearColor(red, green, blue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::array<unsigned char, 4> pixel{};
    glReadPixels(width - 1, height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

// A resize gives a surface of the new size that the same context draws on: a clear reaches
// its far corner, and what the context held (a display list) is still there.
TEST(OffscreenContext, ResizeKeepsTheContextAndGrowsTheSurface) {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glEndList();
    ASSERT_TRUE(platform::resizeOffscreenContext(800, 600)) << platform::offscreenContextError();
    const auto pixel = clearAndReadFarCorner(800, 600, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_TRUE(glIsList(list));
    glDeleteLists(list, 1);
    ASSERT_TRUE(platform::resizeOffscreenContext(640, 460)) << platform::offscreenContextError();
    glViewport(0, 0, 640, 460);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A surface larger than the driver makes is refused with its reason, and the context goes on
// drawing on the surface it had.
TEST(OffscreenContext, RefusedResizeKeepsTheOldSurface) {
    EXPECT_FALSE(platform::resizeOffscreenContext(16385, 4));
    EXPECT_NE(std::string(platform::offscreenContextError()).find("16385 x 4"), std::string::npos)
        << platform::offscreenContextError();
    EXPECT_EQ(clearAndReadFarCorner(640, 460, 0.0f, 0.0f, 1.0f)[2], 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
