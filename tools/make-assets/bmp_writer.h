// Writing a canvas as an uncompressed 24-bit bottom-up BMP file.
#pragma once
#include <string>

#include "tools/make-assets/canvas.h"

// Writes the canvas to `path`, each channel clamped to 0..1 and scaled to 0..255. The width must
// make rows a whole multiple of four bytes. False, with a line on stderr, on a write error.
bool writeBmp(const Canvas& canvas, const std::string& path);
