// Textures from BMP images: the pixels turned from blue-green-red to red-green-blue in place,
// optionally given an alpha channel equal to their brightness, uploaded with or without mipmaps.
#include "devices/texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <new>

#include "devices/bmp_reader.h"

namespace {

constexpr std::size_t kRgbBytes = 3;      // also the component count of an RGB texture
constexpr std::size_t kRgbaBytes = 4;     // and of an RGBA one
constexpr std::size_t kRowAlignment = 4;  // GL's default unpack alignment, left as it is

// GLU's mipmap builder reads a few bytes past the end of an image whose height is not a power
// of two; the images it is handed carry this many zero bytes behind their last pixel.
constexpr std::size_t kMipmapReadSlack = 16;

// Whether the pixel data holds every packed 24-bit pixel the swap and the upload touch. Rows
// must be whole multiples of four bytes, as GL reads them; anything else is refused rather than
// read past the end of the pixel data.
bool holdsPackedPixels(const BmpImage& image) {
    const std::int32_t width = bmpWidth(image);
    const std::int32_t height = bmpHeight(image);
    if (width <= 0 || height <= 0) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kRgbBytes;
    if (rowBytes % kRowAlignment != 0) return false;
    return image.pixels.size / rowBytes >= static_cast<std::size_t>(height);
}

void swapRedAndBlue(std::uint8_t* pixels, std::size_t pixelCount) {
    for (std::size_t i = 0; i < pixelCount; ++i) {
        std::uint8_t* pixel = pixels + i * kRgbBytes;
        const std::uint8_t blue = pixel[0];
        pixel[0] = pixel[2];
        pixel[2] = blue;
    }
}

// Red, green and blue copied, alpha their mean, truncated: black is clear, white opaque.
void fillRgbaFromBrightness(const std::uint8_t* rgb, std::uint8_t* rgba, std::size_t pixelCount) {
    for (std::size_t i = 0; i < pixelCount; ++i, rgb += kRgbBytes, rgba += kRgbaBytes) {
        rgba[0] = rgb[0];
        rgba[1] = rgb[1];
        rgba[2] = rgb[2];
        rgba[3] = static_cast<std::uint8_t>((rgb[0] + rgb[1] + rgb[2]) / 3);
    }
}

bool isSingleImage(GLint minFilter) {
    return minFilter == GL_LINEAR || minFilter == GL_NEAREST;
}

// One upload: a single image for the plain filters, a full mipmap chain for the others. A
// one-pixel-high image goes to the 1-D target, also when it is a single image.
void upload(GLenum target, GLint minFilter, GLint components, GLenum format, GLsizei width,
            GLsizei height, const std::uint8_t* data) {
    const bool singleImage = isSingleImage(minFilter);
    if (target == GL_TEXTURE_1D) {
        if (singleImage) {
            glTexImage1D(target, 0, components, width, 0, format, GL_UNSIGNED_BYTE, data);
        } else {
            gluBuild1DMipmaps(target, components, width, format, GL_UNSIGNED_BYTE, data);
        }
    } else if (singleImage) {
        glTexImage2D(target, 0, components, width, height, 0, format, GL_UNSIGNED_BYTE, data);
    } else {
        gluBuild2DMipmaps(target, components, width, height, format, GL_UNSIGNED_BYTE, data);
    }
}

}  // namespace

std::uint32_t loadTexture(const char* fileName, bool withAlpha, std::int32_t minFilter,
                          std::int32_t magFilter, std::int32_t wrap) {
    // An image larger than the driver's largest texture is left out as if missing, before its
    // pixels are read: a small sparse file can claim gigabytes of them.
    GLint largestSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSide);
    bool oversized = false;
    std::optional<BmpImage> image = readBmpFile(fileName, largestSide, &oversized);
    if (oversized) {
        std::fprintf(stderr,
                     "cycle-arena: %s is larger than this OpenGL's largest texture (%d pixels a "
                     "side); it is left out\n",
                     fileName, static_cast<int>(largestSide));
    }
    if (!image || !holdsPackedPixels(*image)) return 0;
    const GLsizei width = bmpWidth(*image);
    const GLsizei height = bmpHeight(*image);
    const std::size_t pixelCount = static_cast<std::size_t>(width) * height;
    std::uint8_t* const rgb = image->pixels.bytes.get();

    // The image handed to GL: the pixels themselves, or a copy when it needs an alpha channel
    // or room for the mipmap builder's overread. Taken before any texture object exists, so
    // running out of memory leaves none behind.
    const bool mipmapped = !isSingleImage(minFilter);
    const std::size_t uploadBytes = pixelCount * (withAlpha ? kRgbaBytes : kRgbBytes);
    std::unique_ptr<std::uint8_t[]> copy;
    if (withAlpha || mipmapped) {
        const std::size_t slack = mipmapped ? kMipmapReadSlack : 0;
        copy.reset(new (std::nothrow) std::uint8_t[uploadBytes + slack]());
        if (!copy) return 0;
    }

    swapRedAndBlue(rgb, pixelCount);
    const GLenum target = height == 1 ? GL_TEXTURE_1D : GL_TEXTURE_2D;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(target, name);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    // Texels are multiplied by the current colour: the overlays tint digits and signs this way.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    if (withAlpha) {
        fillRgbaFromBrightness(rgb, copy.get(), pixelCount);
        upload(target, minFilter, GLint{kRgbaBytes}, GL_RGBA, width, height, copy.get());
    } else if (copy) {
        std::copy(rgb, rgb + uploadBytes, copy.get());
        upload(target, minFilter, GLint{kRgbBytes}, GL_RGB, width, height, copy.get());
    } else {
        upload(target, minFilter, GLint{kRgbBytes}, GL_RGB, width, height, rgb);
    }
    return name;
}

std::uint32_t loadImage(const ImageLoad& image) {
    return loadTexture(image.fileName, image.withAlpha,
                       image.mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR, GL_LINEAR,
                       image.repeats ? GL_REPEAT : GL_CLAMP);
}
