// Fuzz target: readBmpFile over any bytes. Besides the sanitizers' checks, an image it returns
// must be the file's own bytes: the header block right after the 14-byte file header, the pixels
// right after it, as many as biSizeImage says when that is given.
#include <cstdlib>
#include <cstring>

#include "devices/bmp_reader.h"
#include "input_file.h"

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;

std::uint32_t littleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* name = writeInputFile(data, size);
    if (!name) return 0;
    const std::optional<BmpImage> image = readBmpFile(name);
    if (!image) return 0;
    require(size >= kFileHeaderBytes + kInfoHeaderBytes);
    require(image->header.size == littleEndian32(data + 10) - kFileHeaderBytes);
    require(image->header.size >= kInfoHeaderBytes);
    require(kFileHeaderBytes + image->header.size + image->pixels.size <= size);
    require(std::memcmp(image->header.bytes.get(), data + kFileHeaderBytes, image->header.size) ==
            0);
    require(std::memcmp(image->pixels.bytes.get(), data + kFileHeaderBytes + image->header.size,
                        image->pixels.size) == 0);
    const std::uint32_t sizeImage = littleEndian32(image->header.bytes.get() + kBiSizeImageOffset);
    require(sizeImage == 0 || image->pixels.size == sizeImage);
    return 0;
}
