// The invite: a short code for the host's public IPv4 address and port that the other player
// types or pastes in place of HOST:PORT ("6B01-RGEW-2RX"). Ten symbols of Crockford's base32
// hold the 48 bits and two zero bits; an eleventh checks them, so that any one mistyped symbol
// and any two neighbours swapped are told as a mistake, not joined.
#pragma once
#include <cstdint>
#include <string>

// Symbols in a code, its check symbol included, and its written length with the two hyphens.
inline constexpr std::size_t kInviteSymbols = 11;
inline constexpr std::size_t kInviteLength = kInviteSymbols + 2;

// The code of IPv4 `address` (host byte order: 203.0.113.7 is 0xCB007107) and `port`.
std::string inviteCode(std::uint32_t address, std::uint16_t port);

enum class InviteReading : std::uint8_t {
    NotACode,  // not of a code's shape: a host name or address, perhaps
    Read,      // a code, read
    Mistyped,  // of a code's shape but its check fails
};

// Reads `text` as a code: four, four and three symbols with hyphens between, in either case,
// I and L read as 1 and O as 0. `address` (host byte order) and `port` are set only when Read.
InviteReading readInviteCode(const std::string& text, std::uint32_t& address, std::uint16_t& port);

// The dotted text of IPv4 `address` (host byte order): "203.0.113.7".
std::string dottedAddress(std::uint32_t address);

// Reads dotted IPv4 `text` ("203.0.113.7") into `address` (host byte order). False for anything
// else: a number past 255, a part missing or too many, anything but digits and dots.
bool readDottedAddress(const std::string& text, std::uint32_t& address);

// What the other player may give to join: an invite code or HOST[:PORT]. `host` is the code's
// dotted address when a code was read. NotACode here means neither reads.
InviteReading readJoinTarget(const std::string& text, std::string& host, std::uint16_t& port);
