// STUN's header and attributes, big-endian.
#include "net/stun_binding.h"

#include <cstring>

namespace {

constexpr std::uint16_t kBindingRequest = 0x0001;
constexpr std::uint16_t kBindingSuccess = 0x0101;
constexpr std::uint32_t kMagicCookie = 0x2112A442;
constexpr std::uint16_t kMappedAddress = 0x0001;
constexpr std::uint16_t kXorMappedAddress = 0x0020;
constexpr std::uint8_t kFamilyIPv4 = 0x01;
// An IPv4 address attribute's value: a zero byte, the family, the port, the address.
constexpr std::size_t kIPv4ValueBytes = 8;
constexpr std::size_t kAttributeHeaderBytes = 4;
// Attributes are padded to a multiple of four bytes.
constexpr std::size_t kAttributeAlignment = 4;

std::uint16_t read16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>((at[0] << 8) | at[1]);
}

std::uint32_t read32(const std::uint8_t* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
           (std::uint32_t{at[2]} << 8) | at[3];
}

void write16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value);
}

void write32(std::uint8_t* at, std::uint32_t value) {
    write16(at, static_cast<std::uint16_t>(value >> 16));
    write16(at + 2, static_cast<std::uint16_t>(value));
}

}  // namespace

void writeStunRequest(const std::uint8_t (&transaction)[kStunTransactionBytes],
                      std::uint8_t (&request)[kStunHeaderBytes]) {
    write16(request, kBindingRequest);
    write16(request + 2, 0);
    write32(request + 4, kMagicCookie);
    std::memcpy(request + 8, transaction, kStunTransactionBytes);
}

bool readStunAnswer(const std::uint8_t* bytes, std::size_t size,
                    const std::uint8_t (&transaction)[kStunTransactionBytes],
                    std::uint32_t& address, std::uint16_t& port) {
    if (size < kStunHeaderBytes || size > kLongestStunAnswer) return false;
    const std::size_t length = read16(bytes + 2);
    if (read16(bytes) != kBindingSuccess || read32(bytes + 4) != kMagicCookie ||
        length != size - kStunHeaderBytes || length % kAttributeAlignment != 0 ||
        std::memcmp(bytes + 8, transaction, kStunTransactionBytes) != 0) {
        return false;
    }
    bool found = false;
    bool foundXored = false;
    for (std::size_t at = kStunHeaderBytes; at < size;) {
        if (size - at < kAttributeHeaderBytes) return false;
        const std::uint16_t type = read16(bytes + at);
        const std::size_t valueBytes = read16(bytes + at + 2);
        const std::size_t padded =
            (valueBytes + kAttributeAlignment - 1) / kAttributeAlignment * kAttributeAlignment;
        const std::uint8_t* value = bytes + at + kAttributeHeaderBytes;
        if (padded > size - at - kAttributeHeaderBytes) return false;
        const bool isAddress = type == kXorMappedAddress || type == kMappedAddress;
        // The XOR form wins: a NAT that rewrites addresses it sees in datagrams cannot spoil it.
        if (isAddress && valueBytes == kIPv4ValueBytes && value[1] == kFamilyIPv4 &&
            !(foundXored && type == kMappedAddress)) {
            const bool xored = type == kXorMappedAddress;
            port = static_cast<std::uint16_t>(read16(value + 2) ^ (xored ? kMagicCookie >> 16 : 0));
            address = read32(value + 4) ^ (xored ? kMagicCookie : 0);
            found = true;
            foundXored = foundXored || xored;
        }
        at += kAttributeHeaderBytes + padded;
    }
    return found;
}
