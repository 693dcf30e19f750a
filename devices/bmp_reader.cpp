// Reading BMP files: the 14-byte file header, then the header block and the pixel data as they
// lie in the file. Every size the file claims is checked against the file's length before
// anything that large is allocated, so a damaged file can cost no more memory than its own size.
#include "devices/bmp_reader.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

#include "devices/little_endian.h"
#include "platform/data_files.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint16_t kBmpSignature = 0x4D42;  // "BM"
constexpr std::size_t kBfOffBitsOffset = 10;
constexpr std::size_t kInfoHeaderSize = 40;  // the BITMAPINFOHEADER every header block starts with

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The file's length in bytes, or -1 when it cannot be measured. Leaves the file at its start.
long fileLength(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return length;
}

// Reads `size` bytes into a new block; nothing when memory or the file runs out.
std::optional<ByteBlock> readBlock(std::FILE* file, std::size_t size) {
    ByteBlock block{std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size]), size};
    if (!block.bytes) return std::nullopt;
    if (std::fread(block.bytes.get(), 1, size, file) != size) return std::nullopt;
    return block;
}

// The pixel data's size when biSizeImage is 0: whole bytes per row (not rounded up to four)
// times the rows. Nothing when a step leaves 32-bit signed range or the result is negative.
std::optional<std::int64_t> computedPixelSize(std::int32_t width, std::int32_t height,
                                              std::uint16_t bitCount) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    const std::int64_t rowBits = std::int64_t{width} * bitCount;
    if (rowBits < kMin || rowBits + 7 > kMax) return std::nullopt;
    if (height == std::numeric_limits<std::int32_t>::min()) return std::nullopt;
    const std::int64_t size = (rowBits + 7) / 8 * (height < 0 ? -std::int64_t{height} : height);
    if (size < 0 || size > kMax) return std::nullopt;
    return size;
}

}  // namespace

std::int32_t bmpWidth(const BmpImage& image) {
    return static_cast<std::int32_t>(littleEndian32(image.header.bytes.get() + kBiWidthOffset));
}

std::int32_t bmpHeight(const BmpImage& image) {
    return static_cast<std::int32_t>(littleEndian32(image.header.bytes.get() + kBiHeightOffset));
}

std::uint16_t bmpBitCount(const BmpImage& image) {
    return static_cast<std::uint16_t>(littleEndian16(image.header.bytes.get() + kBiBitCountOffset));
}

std::optional<BmpImage> readBmpFile(const char* fileName, std::int32_t largestSide,
                                    bool* oversized) {
    if (oversized) *oversized = false;
    const File file(platform::openDataFile(fileName));
    if (!file) return std::nullopt;
    const long length = fileLength(file.get());
    if (length < 0) return std::nullopt;
    const auto fileSize = static_cast<std::uint64_t>(length);

    std::uint8_t fileHeader[kFileHeaderSize];
    if (std::fread(fileHeader, 1, kFileHeaderSize, file.get()) != kFileHeaderSize) {
        return std::nullopt;
    }
    if (littleEndian16(fileHeader) != kBmpSignature) return std::nullopt;

    // The pixels follow the header block directly: the file is read straight on, not sought.
    const std::uint32_t pixelOffset = littleEndian32(fileHeader + kBfOffBitsOffset);
    if (pixelOffset < kFileHeaderSize + kInfoHeaderSize || pixelOffset > fileSize) {
        return std::nullopt;
    }
    std::optional<ByteBlock> header = readBlock(file.get(), pixelOffset - kFileHeaderSize);
    if (!header) return std::nullopt;

    BmpImage image{std::move(*header), {}};
    std::int64_t pixelSize = littleEndian32(image.header.bytes.get() + kBiSizeImageOffset);
    if (pixelSize == 0) {
        const auto computed =
            computedPixelSize(bmpWidth(image), bmpHeight(image), bmpBitCount(image));
        if (!computed) return std::nullopt;
        pixelSize = *computed;
    }
    if (static_cast<std::uint64_t>(pixelSize) > fileSize - pixelOffset) return std::nullopt;
    // A side longer than asked (top-down images give a negative height) is refused before its
    // pixels cost anything. It is called oversized only when the file holds every row it claims:
    // a damaged file is refused as damaged.
    const std::int32_t width = bmpWidth(image);
    const std::int32_t height = bmpHeight(image);
    if (std::abs(std::int64_t{width}) > largestSide ||
        std::abs(std::int64_t{height}) > largestSide) {
        const auto rows = computedPixelSize(width, height, bmpBitCount(image));
        if (oversized && rows && pixelSize >= *rows) *oversized = true;
        return std::nullopt;
    }
    std::optional<ByteBlock> pixels = readBlock(file.get(), static_cast<std::size_t>(pixelSize));
    if (!pixels) return std::nullopt;
    image.pixels = std::move(*pixels);
    return image;
}
