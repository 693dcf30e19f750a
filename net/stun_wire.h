// What every STUN message has on the wire, whichever part of the game reads it (the relay's
// client, the public-address lookup): big-endian numbers, the magic cookie, the attribute
// header and an IPv4 address attribute's value.
#pragma once
#include <cstddef>
#include <cstdint>

namespace stun {

inline constexpr std::uint32_t kMagicCookie = 0x2112A442;
inline constexpr std::uint8_t kFamilyIPv4 = 0x01;
// An attribute's type and length, two bytes each.
inline constexpr std::size_t kAttributeHeaderBytes = 4;
// An IPv4 address attribute's value: a zero byte, the family, the port, the address.
inline constexpr std::size_t kIPv4ValueBytes = 8;

// The big-endian number at `at`.
inline std::uint16_t read16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>((at[0] << 8) | at[1]);
}

inline std::uint32_t read32(const std::uint8_t* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
           (std::uint32_t{at[2]} << 8) | at[3];
}

// Writes `value` big-endian at `at`.
inline void write16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value);
}

inline void write32(std::uint8_t* at, std::uint32_t value) {
    write16(at, static_cast<std::uint16_t>(value >> 16));
    write16(at + 2, static_cast<std::uint16_t>(value));
}

}  // namespace stun
