// The relay server's messages: STUN/TURN messages over UDP (a 20-byte header and attributes),
// read strictly and written for the few requests a relay client makes, and ChannelData, the
// four-byte framing of a bound channel's datagrams.
#pragma once
#include <cstddef>
#include <cstdint>

// An IPv4 address and port, both in host byte order.
struct StunAddress {
    std::uint32_t ip;
    std::uint16_t port;
};

inline bool operator==(const StunAddress& a, const StunAddress& b) {
    return a.ip == b.ip && a.port == b.port;
}

enum class StunMethod : std::uint16_t {
    Allocate = 0x003,
    Refresh = 0x004,
    Send = 0x006,
    Data = 0x007,
    CreatePermission = 0x008,
    ChannelBind = 0x009,
};

enum class StunClass : std::uint8_t { Request = 0, Indication = 1, Success = 2, Error = 3 };

// The attributes this client writes or reads.
enum class StunAttribute : std::uint16_t {
    Username = 0x0006,
    MessageIntegrity = 0x0008,
    ErrorCode = 0x0009,
    ChannelNumber = 0x000C,
    Lifetime = 0x000D,
    XorPeerAddress = 0x0012,
    Data = 0x0013,
    Realm = 0x0014,
    Nonce = 0x0015,
    XorRelayedAddress = 0x0016,
    RequestedTransport = 0x0019,
    XorMappedAddress = 0x0020,
};

// The largest datagram the relay exchanges with its server, bytes: a match's packets are far
// smaller, and a larger one is dropped.
inline constexpr std::size_t kMaxStunBytes = 1500;

// The longest realm and nonce kept, bytes (the protocol's limits: 763 for a realm, 763 for a
// nonce); a longer one makes the message malformed.
inline constexpr std::size_t kMaxStunText = 763;

// A transaction's identity, chosen by the client.
struct StunTransaction {
    std::uint8_t bytes[12];
};

// A message as read: only what the client uses. Pointers point into the datagram read.
struct StunMessage {
    StunMethod method;
    StunClass kind;
    StunTransaction transaction;
    bool hasMapped, hasRelayed, hasPeer, hasLifetime, hasIntegrity;
    StunAddress mapped;   // XOR-MAPPED-ADDRESS: this machine as the server sees it
    StunAddress relayed;  // XOR-RELAYED-ADDRESS: the allocation's address
    StunAddress peer;     // XOR-PEER-ADDRESS
    std::uint32_t lifetimeSeconds;
    std::int32_t errorCode;  // 300..699 in an error response, 0 otherwise
    const std::uint8_t* realm;
    std::size_t realmSize;
    const std::uint8_t* nonce;
    std::size_t nonceSize;
    const std::uint8_t* data;  // DATA, null without it
    std::size_t dataSize;
    std::size_t integrityAt;  // offset of MESSAGE-INTEGRITY's attribute header, when present
};

// Reads one datagram as a STUN message: header, magic cookie, length, every attribute's bounds
// and padding, the sizes and address family (IPv4) of the attributes read; a request or
// unknown attribute the client must understand makes it malformed. False when malformed.
bool readStunMessage(const std::uint8_t* bytes, std::size_t size, StunMessage& message);

// Whether `message` (read from `bytes`) carries a MESSAGE-INTEGRITY made with `key`.
bool stunIntegrityHolds(const std::uint8_t* bytes, const StunMessage& message,
                        const std::uint8_t (&key)[16]);

// A message being written: begun by beginStun, attributes added, sealed by sealStun.
struct StunWriter {
    std::uint8_t bytes[kMaxStunBytes];
    std::size_t size;
    bool overflow;  // an attribute did not fit: the message must not be sent
};

// Starts a message of `method` and `kind` with `transaction`.
void beginStun(StunWriter& writer, StunMethod method, StunClass kind,
               const StunTransaction& transaction);

// Adds an attribute of `size` bytes, padded to four.
void addStunAttribute(StunWriter& writer, StunAttribute type, const void* value, std::size_t size);

// Adds a 32-bit attribute (LIFETIME, CHANNEL-NUMBER's number in its high half, ...).
void addStunNumber(StunWriter& writer, StunAttribute type, std::uint32_t value);

// Adds an XOR-...-ADDRESS attribute of `type` for `address`.
void addStunAddress(StunWriter& writer, StunAttribute type, const StunAddress& address);

// Ends the message: its length, then MESSAGE-INTEGRITY made with `key` unless `key` is null.
void sealStun(StunWriter& writer, const std::uint8_t (*key)[16]);

// The long-term credential's key: MD5 of "user:realm:password".
void stunLongTermKey(const char* user, std::size_t userSize, const std::uint8_t* realm,
                     std::size_t realmSize, const char* password, std::size_t passwordSize,
                     std::uint8_t (&key)[16]);

// The first and last channel numbers a client may bind.
inline constexpr std::uint16_t kFirstChannel = 0x4000;
inline constexpr std::uint16_t kLastChannel = 0x4FFF;

// ChannelData's header, bytes.
inline constexpr std::size_t kChannelHeaderBytes = 4;

// Whether a datagram from the server is ChannelData rather than a STUN message (its first two
// bits are 01).
bool isChannelData(const std::uint8_t* bytes, std::size_t size);

// Reads ChannelData: its channel (kFirstChannel..kLastChannel) and payload. False when the
// header's length runs past the datagram or the channel is out of range.
bool readChannelData(const std::uint8_t* bytes, std::size_t size, std::uint16_t& channel,
                     const std::uint8_t*& payload, std::size_t& payloadSize);

// Writes ChannelData for `channel` around `payload` into `out` (room for kMaxStunBytes),
// unpadded as UDP allows; the bytes written, 0 when the payload is too large.
std::size_t writeChannelData(std::uint16_t channel, const std::uint8_t* payload,
                             std::size_t payloadSize, std::uint8_t* out);
