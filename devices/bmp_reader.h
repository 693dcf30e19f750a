// Reading an uncompressed BMP file whole into memory: its header block and its pixel data, as
// stored (rows bottom-up, 24-bit pixels blue-green-red). Knows nothing of GL.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

// A block of bytes owned by whoever holds it.
struct ByteBlock {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
};

// One BMP file as read: the header block (everything between the 14-byte file header and the
// pixels, at least the 40-byte BITMAPINFOHEADER) and the pixel data. Owned by the caller.
struct BmpImage {
    ByteBlock header;
    ByteBlock pixels;
};

// Offsets of the BITMAPINFOHEADER fields the game reads, in bytes from the header block's start.
inline constexpr std::size_t kBiWidthOffset = 4;
inline constexpr std::size_t kBiHeightOffset = 8;
inline constexpr std::size_t kBiBitCountOffset = 14;
inline constexpr std::size_t kBiSizeImageOffset = 20;

// readBmpFile's side limit when none is wanted, in pixels.
inline constexpr std::int32_t kAnyBmpSide = std::numeric_limits<std::int32_t>::max();

// Reads the BMP file `fileName` (opened as a data file of the game). No image when it cannot be
// opened, is not a BMP file, holds fewer bytes than its headers claim, or claims sizes that do not
// fit in 32 bits; the file is closed and nothing stays allocated either way. No image either when
// its width or height is beyond `largestSide` pixels, found before the pixels are read; when the
// file holds every row it claims, that sets `*oversized` (when given; false otherwise).
std::optional<BmpImage> readBmpFile(const char* fileName, std::int32_t largestSide = kAnyBmpSide,
                                    bool* oversized = nullptr);

// The image's width in pixels (biWidth).
std::int32_t bmpWidth(const BmpImage& image);

// The image's height in pixels (biHeight); negative for top-down row order.
std::int32_t bmpHeight(const BmpImage& image);

// Bits per pixel (biBitCount).
std::uint16_t bmpBitCount(const BmpImage& image);
