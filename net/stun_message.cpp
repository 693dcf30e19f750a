// STUN messages read and written; the hashes are nettle's (Debian's nettle-dev).
#include "net/stun_message.h"

#include <nettle/hmac.h>
#include <nettle/md5.h>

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

// Turns relay datagrams into a StunMessage and back, keeping no state between calls. Reading
// checks the header first, then walks the attributes through readAttribute, leaving pointers into
// the datagram instead of copies; stunIntegrityHolds is a separate step that needs those same
// bytes. Writing goes beginStun, then the add functions, then sealStun once at the end, all on one
// StunWriter whose overflow flag the sender checks. ChannelData has its own small framing beside
// this, told apart by the first byte.
constexpr std::size_t kHeaderBytes = 20;
constexpr std::size_t kIntegrityBytes = 20;  // HMAC-SHA1
// Attributes from here on may be ignored by a client that does not know them (SOFTWARE,
// FINGERPRINT, RESPONSE-ORIGIN, ...); below it, an unknown one fails the message.
constexpr std::uint16_t kFirstOptionalAttribute = 0x8000;
// ERROR-CODE's reason phrase may be this long, bytes.
constexpr std::size_t kMaxReasonBytes = 763;
// A message type's method bits and class bits, interleaved as the protocol lays them out.
constexpr std::uint16_t kClassBit0 = 0x0010;
constexpr std::uint16_t kClassBit1 = 0x0100;

// Rounds up to a multiple of four: 5 gives 8, 8 stays 8, 0 stays 0. A size within 3 of the type's
// maximum would wrap, so callers bound it first.
std::size_t padded(std::size_t size) {
    return (size + 3) & ~std::size_t{3};
}

// The class bits sit at positions 4 and 8, so the method's bits above them are shifted to leave
// gaps. Allocate (0x003) as an Error (3) gives 0x0003 | 0x0010 | 0x0100 = 0x0113.
std::uint16_t messageType(StunMethod method, StunClass kind) {
    const auto m = static_cast<std::uint16_t>(method);
    const auto c = static_cast<std::uint16_t>(kind);
    return static_cast<std::uint16_t>((m & 0x000F) | ((m & 0x0070) << 1) | ((m & 0x0F80) << 2) |
                                      ((c & 1) ? kClassBit0 : 0) | ((c & 2) ? kClassBit1 : 0));
}

bool readAddress(const std::uint8_t* value, std::size_t size, StunAddress& address) {
    if (size != kIPv4ValueBytes || value[0] != 0 || value[1] != kFamilyIPv4) return false;
    // The port is XORed with the cookie's upper half, 0x2112, after the big-endian read, so the
    // result is in host order: 0x2C84 on the wire is port 0x0D96, 3478.
    address.port = static_cast<std::uint16_t>(read16(value + 2) ^ (kMagicCookie >> 16));
    address.ip = read32(value + 4) ^ kMagicCookie;
    return true;
}

// Run before a method from the wire is stored, so that a message read successfully holds one of
// the enum's named values.
bool knownMethod(std::uint16_t method) {
    switch (static_cast<StunMethod>(method)) {
        case StunMethod::Allocate:
        case StunMethod::Refresh:
        case StunMethod::Send:
        case StunMethod::Data:
        case StunMethod::CreatePermission:
        case StunMethod::ChannelBind:
            return true;
    }
    return false;
}

// Reads one attribute into `message`; false when it makes the message malformed.
bool readAttribute(std::uint16_t type, const std::uint8_t* value, std::size_t size,
                   StunMessage& message) {
    switch (static_cast<StunAttribute>(type)) {
        case StunAttribute::XorMappedAddress:
            message.hasMapped = true;
            return readAddress(value, size, message.mapped);
        case StunAttribute::XorRelayedAddress:
            message.hasRelayed = true;
            return readAddress(value, size, message.relayed);
        case StunAttribute::XorPeerAddress:
            message.hasPeer = true;
            return readAddress(value, size, message.peer);
        case StunAttribute::Lifetime:
            message.hasLifetime = true;
            message.lifetimeSeconds = size == 4 ? read32(value) : 0;
            return size == 4;
        case StunAttribute::ErrorCode: {
            // The size is tested first, as the bytes after it are read on the strength of it.
            if (size < 4 || size > 4 + kMaxReasonBytes || value[0] != 0 || value[1] != 0) {
                return false;
            }
            // The code comes as a hundreds digit and a remainder: 4 and 1 make 401. The accepted
            // range starts at 300, which leaves 0 free to mean that no ERROR-CODE was read.
            const std::int32_t hundreds = value[2] & 0x07;
            const std::int32_t rest = value[3];
            message.errorCode = hundreds * 100 + rest;
            return hundreds >= 3 && hundreds <= 6 && rest <= 99;
        }
        case StunAttribute::Realm:
            message.realm = value;
            message.realmSize = size;
            return size <= kMaxStunText;
        case StunAttribute::Nonce:
            message.nonce = value;
            message.nonceSize = size;
            return size <= kMaxStunText;
        case StunAttribute::Data:
            // The pointer is set even for an empty value, so null means the attribute was absent
            // and not that it was empty. The caller has already checked that the value lies inside
            // the datagram.
            message.data = value;
            message.dataSize = size;
            return true;
        // Accepted with their values unread. Their numbers are below kFirstOptionalAttribute, so
        // without these cases they would fail the message.
        case StunAttribute::Username:
        case StunAttribute::ChannelNumber:
        case StunAttribute::RequestedTransport:
            return true;
        case StunAttribute::MessageIntegrity:
            // stunIntegrityHolds later compares this many bytes without checking the size again.
            return size == kIntegrityBytes;
    }
    return type >= kFirstOptionalAttribute;
}

void hmacSha1(const std::uint8_t (&key)[16], const std::uint8_t* bytes, std::size_t size,
              std::uint8_t (&digest)[kIntegrityBytes]) {
    hmac_sha1_ctx context;
    hmac_sha1_set_key(&context, sizeof key, key);
    hmac_sha1_update(&context, size, bytes);
    hmac_sha1_digest(&context, kIntegrityBytes, digest);
}

}  // namespace

bool readStunMessage(const std::uint8_t* bytes, std::size_t size, StunMessage& message) {
    // Clears what an earlier read left, since the has... flags are only ever set below. After a
    // false return the message may be partly filled and must not be used.
    message = {};
    if (size < kHeaderBytes || size > kMaxStunBytes) return false;
    const std::uint16_t type = read16(bytes);
    const std::size_t length = read16(bytes + 2);
    // The two top bits are zero in STUN, which keeps it apart from ChannelData. The length leaves
    // out the header and must match the datagram exactly, so trailing bytes fail it; a bare
    // 20-byte header with length 0 passes.
    if ((type & 0xC000) != 0 || read32(bytes + 4) != kMagicCookie || length % 4 != 0 ||
        kHeaderBytes + length != size) {
        return false;
    }
    // Undoes messageType by closing the gaps around the class bits: 0x0113 gives method 0x003 and,
    // below, kind 3.
    const auto method = static_cast<std::uint16_t>((type & 0x000F) | ((type & 0x00E0) >> 1) |
                                                   ((type & 0x3E00) >> 2));
    const int kind = ((type & kClassBit0) ? 1 : 0) | ((type & kClassBit1) ? 2 : 0);
    if (!knownMethod(method)) return false;
    message.method = static_cast<StunMethod>(method);
    message.kind = static_cast<StunClass>(kind);
    // The server sends answers and Data indications, never a request.
    if (message.kind == StunClass::Request) return false;
    std::memcpy(message.transaction.bytes, bytes + 8, sizeof message.transaction.bytes);
    std::size_t at = kHeaderBytes;
    while (at < size) {
        if (size - at < kAttributeHeaderBytes) return false;
        const std::uint16_t attribute = read16(bytes + at);
        const std::size_t valueSize = read16(bytes + at + 2);
        const std::size_t value = at + kAttributeHeaderBytes;
        // The header check above keeps this subtraction from wrapping. The padding must fit too,
        // or the next offset would pass the end.
        if (padded(valueSize) > size - value) return false;
        // What follows MESSAGE-INTEGRITY is not covered by it; only FINGERPRINT may come there.
        if (!message.hasIntegrity && !readAttribute(attribute, bytes + value, valueSize, message)) {
            return false;
        }
        // Only the first one counts. Its size was checked by readAttribute just above, and setting
        // the flag stops later attributes from being read into the message, though their bounds
        // are still checked.
        if (attribute == static_cast<std::uint16_t>(StunAttribute::MessageIntegrity) &&
            !message.hasIntegrity) {
            message.hasIntegrity = true;
            message.integrityAt = at;
        }
        at = value + padded(valueSize);
    }
    // An error answer must say which error; in other kinds a stray code is dropped, so a nonzero
    // errorCode implies an Error.
    if (message.kind == StunClass::Error && message.errorCode == 0) return false;
    if (message.kind != StunClass::Error) message.errorCode = 0;
    return true;
}

bool stunIntegrityHolds(const std::uint8_t* bytes, const StunMessage& message,
                        const std::uint8_t (&key)[16]) {
    if (!message.hasIntegrity) return false;
    // The hash covers the message up to the attribute, with a length that ends after it.
    std::uint8_t covered[kMaxStunBytes];
    // The copy lets the length be changed without touching the datagram. It fits because
    // readStunMessage refused anything over kMaxStunBytes.
    std::memcpy(covered, bytes, message.integrityAt);
    // With the attribute at offset 40 the length becomes 40 + 4 + 20 - 20 = 44, even if a
    // FINGERPRINT after it made the received length larger.
    write16(covered + 2, static_cast<std::uint16_t>(message.integrityAt + kAttributeHeaderBytes +
                                                    kIntegrityBytes - kHeaderBytes));
    std::uint8_t digest[kIntegrityBytes];
    hmacSha1(key, covered, message.integrityAt, digest);
    const std::uint8_t* sent = bytes + message.integrityAt + kAttributeHeaderBytes;
    // Gathers the differences of all the bytes instead of stopping at the first, so the time taken
    // does not tell how many matched.
    std::uint8_t differ = 0;
    for (std::size_t i = 0; i < kIntegrityBytes; ++i) differ |= digest[i] ^ sent[i];
    return differ == 0;
}

// Must come before any attribute: it sets the size and clears the overflow flag, which also lets a
// writer be used again. The length stays 0 until sealStun.
void beginStun(StunWriter& writer, StunMethod method, StunClass kind,
               const StunTransaction& transaction) {
    writer.size = kHeaderBytes;
    writer.overflow = false;
    write16(writer.bytes, messageType(method, kind));
    write16(writer.bytes + 2, 0);
    write32(writer.bytes + 4, kMagicCookie);
    std::memcpy(writer.bytes + 8, transaction.bytes, sizeof transaction.bytes);
}

void addStunAttribute(StunWriter& writer, StunAttribute type, const void* value, std::size_t size) {
    // Room is kept for MESSAGE-INTEGRITY at the end.
    const std::size_t room = kMaxStunBytes - kAttributeHeaderBytes - kIntegrityBytes;
    // The limit is 1500 - 4 - 20 = 1476 bytes. The size test comes before padded so that a huge
    // size cannot wrap. Once set, overflow refuses later attributes too, even ones that would fit.
    if (writer.overflow || size > 0xFFFF ||
        writer.size + kAttributeHeaderBytes + padded(size) > room) {
        writer.overflow = true;
        return;
    }
    std::uint8_t* at = writer.bytes + writer.size;
    write16(at, static_cast<std::uint16_t>(type));
    // The length written is the unpadded one; readers round it up themselves to find the next
    // attribute.
    write16(at + 2, static_cast<std::uint16_t>(size));
    if (size > 0) std::memcpy(at + kAttributeHeaderBytes, value, size);
    // The padding is covered by the integrity hash and sent, so it must not carry whatever the
    // buffer held before.
    std::memset(at + kAttributeHeaderBytes + size, 0, padded(size) - size);
    writer.size += kAttributeHeaderBytes + padded(size);
}

void addStunNumber(StunWriter& writer, StunAttribute type, std::uint32_t value) {
    std::uint8_t bytes[4];
    write32(bytes, value);
    addStunAttribute(writer, type, bytes, sizeof bytes);
}

// The reverse of readAddress; XOR with the same cookie undoes itself. The initializer sets the
// zero byte and the family, and the writes below fill the rest.
void addStunAddress(StunWriter& writer, StunAttribute type, const StunAddress& address) {
    std::uint8_t bytes[kIPv4ValueBytes] = {0, kFamilyIPv4};
    write16(bytes + 2, static_cast<std::uint16_t>(address.port ^ (kMagicCookie >> 16)));
    write32(bytes + 4, address.ip ^ kMagicCookie);
    addStunAttribute(writer, type, bytes, sizeof bytes);
}

// Called once, after the last attribute: with a key it appends to the message. It does not look at
// overflow, which remains for the caller to test before sending.
void sealStun(StunWriter& writer, const std::uint8_t (*key)[16]) {
    if (key == nullptr) {
        write16(writer.bytes + 2, static_cast<std::uint16_t>(writer.size - kHeaderBytes));
        return;
    }
    const std::size_t at = writer.size;
    // Written before hashing, because the hash covers the header with a length that already counts
    // MESSAGE-INTEGRITY: 44 bytes so far give 44 + 4 + 20 - 20 = 48. The hash itself takes in only
    // the first `at` bytes.
    write16(writer.bytes + 2, static_cast<std::uint16_t>(at + kAttributeHeaderBytes +
                                                         kIntegrityBytes - kHeaderBytes));
    std::uint8_t digest[kIntegrityBytes];
    hmacSha1(*key, writer.bytes, at, digest);
    write16(writer.bytes + at, static_cast<std::uint16_t>(StunAttribute::MessageIntegrity));
    write16(writer.bytes + at + 2, kIntegrityBytes);
    std::memcpy(writer.bytes + at + kAttributeHeaderBytes, digest, kIntegrityBytes);
    writer.size = at + kAttributeHeaderBytes + kIntegrityBytes;
}

// The parts are hashed as raw bytes by their sizes, with no terminators needed. The realm is part
// of the key, so a different realm needs a new key.
void stunLongTermKey(const char* user, std::size_t userSize, const std::uint8_t* realm,
                     std::size_t realmSize, const char* password, std::size_t passwordSize,
                     std::uint8_t (&key)[16]) {
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, userSize, reinterpret_cast<const std::uint8_t*>(user));
    md5_update(&context, 1, reinterpret_cast<const std::uint8_t*>(":"));
    md5_update(&context, realmSize, realm);
    md5_update(&context, 1, reinterpret_cast<const std::uint8_t*>(":"));
    md5_update(&context, passwordSize, reinterpret_cast<const std::uint8_t*>(password));
    md5_digest(&context, sizeof key, key);
}

bool isChannelData(const std::uint8_t* bytes, std::size_t size) {
    // Passes first bytes 0x40 to 0x7F, wider than the channels allowed; readChannelData does the
    // exact range check. An empty datagram is not ChannelData.
    return size >= 1 && (bytes[0] & 0xC0) == 0x40;
}

bool readChannelData(const std::uint8_t* bytes, std::size_t size, std::uint16_t& channel,
                     const std::uint8_t*& payload, std::size_t& payloadSize) {
    // Also keeps the subtraction in the final check from wrapping.
    if (size < kChannelHeaderBytes || size > kMaxStunBytes) return false;
    channel = read16(bytes);
    payloadSize = read16(bytes + 2);
    payload = bytes + kChannelHeaderBytes;
    // Bytes beyond the stated payload are tolerated, as a sender may pad. The outputs are already
    // set when this fails, so they count only on true; the payload points into `bytes` and lives
    // no longer than it.
    return channel >= kFirstChannel && channel <= kLastChannel &&
           payloadSize <= size - kChannelHeaderBytes;
}

std::size_t writeChannelData(std::uint16_t channel, const std::uint8_t* payload,
                             std::size_t payloadSize, std::uint8_t* out) {
    // At most 1496 bytes pass, so the length fits its 16 bits. An empty payload returns 4, which
    // keeps 0 free to mean failure. The channel is not checked here.
    if (payloadSize > kMaxStunBytes - kChannelHeaderBytes) return 0;
    write16(out, channel);
    write16(out + 2, static_cast<std::uint16_t>(payloadSize));
    std::memcpy(out + kChannelHeaderBytes, payload, payloadSize);
    return kChannelHeaderBytes + payloadSize;
}
