// The invite code's symbols, check and reading.
#include "net/invite_code.h"

#include <array>
#include <charconv>

#include "net/peer_address.h"

namespace {

// Crockford's base32: no I, L, O or U, which are read as or mistaken for others.
constexpr const char* kSymbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t kDataSymbols = kInviteSymbols - 1;
constexpr int kBitsPerSymbol = 5;
// Where the hyphens go: after the fourth and the eighth symbol.
constexpr std::size_t kGroupLength = 4;
constexpr int kNoSymbol = -1;

// Multiplication in GF(32) with x^5 + x^2 + 1: the check weighs symbol i by x^(i+1), so a
// changed symbol always changes the sum, and so does a swap of two neighbours (x + 1 is not 0).
constexpr std::uint32_t kFieldPolynomial = 0x25;
std::uint32_t fieldTimes(std::uint32_t a, std::uint32_t b) {
    std::uint32_t product = 0;
    for (; b != 0; b >>= 1) {
        if (b & 1) product ^= a;
        a <<= 1;
        if (a & 0x20) a ^= kFieldPolynomial;
    }
    return product;
}

// The check symbol's value: the value that makes the weighed sum of all eleven symbols 0, with
// the check symbol weighed by 1.
std::uint32_t checkValue(const std::array<std::uint32_t, kInviteSymbols>& values) {
    std::uint32_t sum = 0;
    std::uint32_t weight = 1;
    for (std::size_t i = 0; i < kDataSymbols; ++i) {
        weight = fieldTimes(weight, 2);
        sum ^= fieldTimes(weight, values[i]);
    }
    return sum;
}

int symbolValue(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'I' || c == 'L') c = '1';
    if (c == 'O') c = '0';
    for (int v = 0; kSymbols[v] != '\0'; ++v) {
        if (kSymbols[v] == c) return v;
    }
    return kNoSymbol;
}

}  // namespace

std::string inviteCode(std::uint32_t address, std::uint16_t port) {
    // The 50 bits: two zero bits, the address, the port.
    const std::uint64_t bits = (static_cast<std::uint64_t>(address) << 16) | port;
    std::array<std::uint32_t, kInviteSymbols> values{};
    for (std::size_t i = 0; i < kDataSymbols; ++i) {
        const int shift = kBitsPerSymbol * static_cast<int>(kDataSymbols - 1 - i);
        values[i] = static_cast<std::uint32_t>((bits >> shift) & 0x1F);
    }
    values[kDataSymbols] = checkValue(values);
    std::string code;
    for (std::size_t i = 0; i < kInviteSymbols; ++i) {
        if (i > 0 && i % kGroupLength == 0) code += '-';
        code += kSymbols[values[i]];
    }
    return code;
}

InviteReading readInviteCode(const std::string& text, std::uint32_t& address, std::uint16_t& port) {
    if (text.size() != kInviteLength) return InviteReading::NotACode;
    std::array<std::uint32_t, kInviteSymbols> values{};
    std::size_t n = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool hyphenHere = (at + 1) % (kGroupLength + 1) == 0;
        if (hyphenHere) {
            if (text[at] != '-') return InviteReading::NotACode;
            continue;
        }
        const int v = symbolValue(text[at]);
        if (v == kNoSymbol) return InviteReading::NotACode;
        values[n++] = static_cast<std::uint32_t>(v);
    }
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < kDataSymbols; ++i) bits = (bits << kBitsPerSymbol) | values[i];
    // The two leading bits are 0 in every code made so far.
    if (checkValue(values) != values[kDataSymbols] || (bits >> 48) != 0) {
        return InviteReading::Mistyped;
    }
    address = static_cast<std::uint32_t>(bits >> 16);
    port = static_cast<std::uint16_t>(bits & 0xFFFF);
    // Port 0 is never hosted on.
    return port == 0 ? InviteReading::Mistyped : InviteReading::Read;
}

std::string dottedAddress(std::uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

bool readDottedAddress(const std::string& text, std::uint32_t& address) {
    constexpr int kParts = 4;
    constexpr std::uint32_t kLargestPart = 255;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    std::uint32_t value = 0;
    for (int part = 0; part < kParts; ++part) {
        if (part > 0) {
            if (at == end || *at != '.') return false;
            ++at;
        }
        // Digits only: from_chars takes no sign or blank, and a part of more than three digits
        // is too large anyway.
        std::uint32_t number = 0;
        const auto [next, error] = std::from_chars(at, end, number);
        if (error != std::errc() || next == at || next - at > 3 || number > kLargestPart) {
            return false;
        }
        value = (value << 8) | number;
        at = next;
    }
    if (at != end) return false;
    address = value;
    return true;
}

InviteReading readJoinTarget(const std::string& text, std::string& host, std::uint16_t& port) {
    std::uint32_t address = 0;
    const InviteReading code = readInviteCode(text, address, port);
    if (code == InviteReading::Read) {
        host = dottedAddress(address);
    }
    if (code != InviteReading::NotACode) return code;
    return readHostAndPort(text, host, port) ? InviteReading::Read : InviteReading::NotACode;
}
