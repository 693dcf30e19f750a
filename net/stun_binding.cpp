// STUN's header and attributes, big-endian.
#include "net/stun_binding.h"

#include <cstring>

#include "net/stun_wire.h"

namespace {

using stun::kAttributeHeaderBytes;
using stun::kFamilyIPv4;
using stun::kIPv4ValueBytes;
using stun::kMagicCookie;
using stun::read16;
using stun::read32;
using stun::write16;
using stun::write32;

constexpr std::uint16_t kBindingRequest = 0x0001;
constexpr std::uint16_t kBindingSuccess = 0x0101;
constexpr std::uint16_t kMappedAddress = 0x0001;
constexpr std::uint16_t kXorMappedAddress = 0x0020;
// Attributes are padded to a multiple of four bytes.
constexpr std::size_t kAttributeAlignment = 4;

}  // namespace

void writeStunRequest(const std::uint8_t (&transaction)[kStunTransactionBytes],
                      std::uint8_t (&request)[kStunHeaderBytes]) {
    write16(request, kBindingRequest);
    // The length field counts only the bytes after the header, and a request without attributes
    // has none.
    write16(request + 2, 0);
    write32(request + 4, kMagicCookie);
    std::memcpy(request + 8, transaction, kStunTransactionBytes);
}

// The address and port are written as soon as a fitting attribute is met, so a malformed attribute
// after it returns false with both already changed. Use them only on true.
bool readStunAnswer(const std::uint8_t* bytes, std::size_t size,
                    const std::uint8_t (&transaction)[kStunTransactionBytes],
                    std::uint32_t& address, std::uint16_t& port) {
    // This comes first because the reads below need all 20 header bytes to be there.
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
        // Inside the loop `at` is below `size`, so the subtraction cannot wrap. Each pass moves at
        // least the attribute header's length, so the loop ends even on empty values.
        if (size - at < kAttributeHeaderBytes) return false;
        const std::uint16_t type = read16(bytes + at);
        const std::size_t valueBytes = read16(bytes + at + 2);
        // The length field leaves the padding out, but the next attribute starts after it: a value
        // of 5 bytes takes (5 + 3) / 4 * 4 = 8, one of 8 stays 8.
        const std::size_t padded =
            (valueBytes + kAttributeAlignment - 1) / kAttributeAlignment * kAttributeAlignment;
        const std::uint8_t* value = bytes + at + kAttributeHeaderBytes;
        // Compared with what is left rather than by adding to `at`; past this check the value can
        // be read.
        if (padded > size - at - kAttributeHeaderBytes) return false;
        const bool isAddress = type == kXorMappedAddress || type == kMappedAddress;
        // The XOR form wins: a NAT that rewrites addresses it sees in datagrams cannot spoil it.
        if (isAddress && valueBytes == kIPv4ValueBytes && value[1] == kFamilyIPv4 &&
            !(foundXored && type == kMappedAddress)) {
            const bool xored = type == kXorMappedAddress;
            // The XOR form crosses the port with the cookie's upper 16 bits and the address with
            // all 32, so the same XOR undoes it: port 5000 (0x1388) travels as 0x329A. XOR with 0
            // leaves the plain form as it is.
            port = static_cast<std::uint16_t>(read16(value + 2) ^ (xored ? kMagicCookie >> 16 : 0));
            address = read32(value + 4) ^ (xored ? kMagicCookie : 0);
            found = true;
            foundXored = foundXored || xored;
        }
        at += kAttributeHeaderBytes + padded;
    }
    return found;
}
