// PNG captures of render test frames, written only on request (CYCLE_ARENA_CAPTURE_DIR).
#include "tests/gl/png_capture.h"

#include <GL/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <string>
#include <vector>

// Copies the drawn frame from the current GL context into memory and has stb encode it, leaving
// the picture itself untouched.
void captureFrame(const char* name) {
    const char* dir = std::getenv("CYCLE_ARENA_CAPTURE_DIR");
    if (dir == nullptr) return;
    constexpr int kWidth = 640, kHeight = 460;
    std::vector<unsigned char> pixels(kWidth * kHeight * 3);
    // Rows must be unpadded to match the kWidth * 3 stride given to stb.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL returns the bottom row first, PNG starts at the top.
    stbi_flip_vertically_on_write(1);
    const std::string path = std::string(dir) + "/" + name + ".png";
    stbi_write_png(path.c_str(), kWidth, kHeight, 3, pixels.data(), kWidth * 3);
}
