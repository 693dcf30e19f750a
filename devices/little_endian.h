// Reading little-endian integers from bytes as the BMP and RIFF (WAV) files store them.
#pragma once
#include <cstdint>

// The 16-bit number in bytes[0] (low) and bytes[1] (high).
inline std::uint16_t littleEndian16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

// The 32-bit number in bytes[0] (lowest) to bytes[3] (highest).
inline std::uint32_t littleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(littleEndian16(bytes)) |
           static_cast<std::uint32_t>(littleEndian16(bytes + 2)) << 16;
}
