// Turning one BMP file into one GL texture object.
#pragma once
#include <cstdint>

#include "devices/load_tables.h"

// Reads the 24-bit BMP file `fileName` and uploads it as a texture: 1-D when one pixel high,
// mipmapped unless minFilter is GL_NEAREST or GL_LINEAR, alpha from brightness when withAlpha.
// The filters and wrap are GL enumerants. The new texture is left bound. Returns its name, or 0
// when the file gives no usable image. Needs a current rendering context.
std::uint32_t loadTexture(const char* fileName, bool withAlpha, std::int32_t minFilter,
                          std::int32_t magFilter, std::int32_t wrap);

// loadTexture with the file and the filters and wrap that `image`'s row of the image table
// gives. The texture's name, or 0.
std::uint32_t loadImage(const ImageLoad& image);
