// Writing a sound as an 8-bit mono PCM WAV file.
#include "tools/make-assets/wave_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Assembles the complete file in memory, then writes it with a single call. Sizes come before the
// data they describe, so the sample count and padding are settled first. The put helpers append in
// file order, which makes the sequence of calls in writeWaveFile the layout of the header itself.
constexpr std::uint32_t kFormatChunkBytes = 16;
constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kMono = 1;
constexpr std::uint16_t kBitsPerSample = 8;
constexpr float kCentre = 128.0f;     // silence in unsigned 8-bit samples
constexpr float kAmplitude = 127.0f;  // a full-scale swing either way

// WAV numbers are little-endian; pushing the low byte first gives that order on any machine.
void put16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    put16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(bytes, static_cast<std::uint16_t>(value >> 16));
}

// Copies exactly four characters, without the terminating zero, so `id` must have at least four.
void putId(std::vector<std::uint8_t>& bytes, const char* id) {
    bytes.insert(bytes.end(), id, id + 4);
}

}  // namespace

bool writeWaveFile(const std::string& path, const std::vector<float>& signal) {
    const auto count = static_cast<std::uint32_t>(signal.size());
    // RIFF chunks start on even offsets, so an odd count needs one filler byte. The RIFF size
    // includes it but the data size does not: 3 samples give 4 + 8 + 16 + 8 + 3 + 1 = 40 and 3.
    const std::uint32_t pad = count & 1u;
    std::vector<std::uint8_t> bytes;
    putId(bytes, "RIFF");
    put32(bytes, 4 + 8 + kFormatChunkBytes + 8 + count + pad);
    putId(bytes, "WAVE");
    putId(bytes, "fmt ");
    put32(bytes, kFormatChunkBytes);
    put16(bytes, kPcmFormat);
    put16(bytes, kMono);
    put32(bytes, kWaveRate);
    put32(bytes, kWaveRate * kBitsPerSample / 8);
    put16(bytes, kMono * kBitsPerSample / 8);
    put16(bytes, kBitsPerSample);
    putId(bytes, "data");
    put32(bytes, count);
    for (float value : signal) {
        // Maps -1 to 1, 0 to 128 and 1 to 255; without the clamp a louder sample would not fit the
        // byte.
        const float scaled = std::round(kCentre + kAmplitude * std::clamp(value, -1.0f, 1.0f));
        bytes.push_back(static_cast<std::uint8_t>(scaled));
    }
    if (pad) bytes.push_back(static_cast<std::uint8_t>(kCentre));

    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a failure here counts too. The file is
    // closed even after a short write.
    const bool closed = file && std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "make-assets: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
