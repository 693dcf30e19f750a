// The offscreen context is a real one: it clears and reads back, with a depth buffer, and resizes.
#include <GL/gl.h>
#include <gtest/gtest.h>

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

// A resize gives a surface of the new size that the same context draws on: a clear reaches
// its far corner, and what the context held (a display list) is still there.
TEST(OffscreenContext, ResizeKeepsTheContextAndGrowsTheSurface) {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glEndList();
    platform::resizeOffscreenContext(800, 600);
    glViewport(0, 0, 800, 600);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(799, 599, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_TRUE(glIsList(list));
    glDeleteLists(list, 1);
    platform::resizeOffscreenContext(640, 460);
    glViewport(0, 0, 640, 460);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
