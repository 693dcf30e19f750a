// Writing a canvas as a BMP file: a 14-byte file header, a 40-byte BITMAPINFOHEADER, then the
// rows from the bottom up, each pixel blue, green, red.
#include "tools/make-assets/bmp_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kHeadersSize = 14 + 40;
constexpr int kPixelsPerMetre = 2835;  // 72 dots per inch, what paint programs write

void put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint8_t channelByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

bool writeBmp(const Canvas& canvas, const std::string& path) {
    const int rowBytes = canvas.width * 3;
    if (rowBytes % 4 != 0) {
        std::fprintf(stderr, "make-assets: %s: rows of %d bytes\n", path.c_str(), rowBytes);
        return false;
    }
    const auto pixelBytes = static_cast<std::uint32_t>(rowBytes * canvas.height);
    std::vector<std::uint8_t> bytes(kHeadersSize);
    put(bytes, 0, 0x4D42, 2);  // "BM"
    put(bytes, 2, kHeadersSize + pixelBytes, 4);
    put(bytes, 10, kHeadersSize, 4);
    put(bytes, 14, 40, 4);
    put(bytes, 18, static_cast<std::uint32_t>(canvas.width), 4);
    put(bytes, 22, static_cast<std::uint32_t>(canvas.height), 4);
    put(bytes, 26, 1, 2);   // planes
    put(bytes, 28, 24, 2);  // bits per pixel
    put(bytes, 34, pixelBytes, 4);
    put(bytes, 38, kPixelsPerMetre, 4);
    put(bytes, 42, kPixelsPerMetre, 4);
    for (const Colour& pixel : canvas.pixels) {
        bytes.insert(bytes.end(),
                     {channelByte(pixel.b), channelByte(pixel.g), channelByte(pixel.r)});
    }

    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file && std::fclose(file) != 0) written = false;
    if (!written) std::fprintf(stderr, "make-assets: cannot write %s\n", path.c_str());
    return written;
}
