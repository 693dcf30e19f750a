// The beacon's bytes and the list of games heard.
#include "net/lan_beacon.h"

#include <algorithm>
#include <cstring>

namespace {

// "CAGB": cycle-arena game beacon, then the beacon's own format version.
constexpr std::uint8_t kMagic[4] = {'C', 'A', 'G', 'B'};
constexpr std::uint8_t kBeaconFormat = 1;
constexpr std::uint8_t kFlagPlayerIn = 1;
constexpr std::uint8_t kFlagWatchersFull = 2;
constexpr std::uint8_t kKnownFlags = kFlagPlayerIn | kFlagWatchersFull;

bool printable(std::uint8_t c) {
    return c >= 0x20 && c <= 0x7E;
}

// Low byte first whatever the machine's own byte order, matching get16: port 28760 (0x7058) goes
// out as 0x58, 0x70.
void put16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t get16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

// Field by field rather than memcmp over the struct: padding and the name bytes after the NUL are
// never set by readBeacon, so they could differ between two equal beacons.
bool sameBeacon(const Beacon& a, const Beacon& b) {
    return a.protocolVersion == b.protocolVersion && a.port == b.port &&
           a.pointsToWin == b.pointsToWin && a.playerIn == b.playerIn &&
           a.watchersFull == b.watchersFull && std::strcmp(a.name, b.name) == 0;
}

}  // namespace

// Fixed layout: magic at 0, format at 4, protocol version at 5, port at 7, points at 9, flags at
// 10, name length at 11, name from 12 without a NUL. readBeacon reads the same offsets, so the two
// must change together.
std::size_t writeBeacon(const Beacon& beacon, std::uint8_t* bytes) {
    std::memcpy(bytes, kMagic, sizeof kMagic);
    bytes[4] = kBeaconFormat;
    put16(bytes + 5, beacon.protocolVersion);
    put16(bytes + 7, beacon.port);
    bytes[9] = static_cast<std::uint8_t>(beacon.pointsToWin);
    bytes[10] = static_cast<std::uint8_t>((beacon.playerIn ? kFlagPlayerIn : 0) |
                                          (beacon.watchersFull ? kFlagWatchersFull : 0));
    const std::size_t length = std::min(std::strlen(beacon.name), kMaxBeaconNameBytes);
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<std::uint8_t>(beacon.name[i]);
        bytes[kBeaconHeaderBytes + i] = printable(c) ? c : '?';
    }
    // A beacon always names its host: a nameless machine is "?".
    const std::size_t written = std::max<std::size_t>(length, 1);
    if (length == 0) bytes[kBeaconHeaderBytes] = '?';
    bytes[11] = static_cast<std::uint8_t>(written);
    return kBeaconHeaderBytes + written;
}

bool readBeacon(const std::uint8_t* bytes, std::size_t size, Beacon& out) {
    if (size < kBeaconHeaderBytes + 1 || size > kMaxBeaconBytes) return false;
    if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0 || bytes[4] != kBeaconFormat) return false;
    const std::size_t length = bytes[11];
    // The name must fill the datagram exactly. With the size limit above, this also keeps length
    // within kMaxBeaconNameBytes, so the name and its NUL fit in out.name.
    if (length == 0 || kBeaconHeaderBytes + length != size) return false;
    // One unknown flag bit rejects the whole beacon, so a host that sets a new flag is not listed
    // by games built without it.
    if ((bytes[10] & ~kKnownFlags) != 0) return false;
    const std::int32_t points = bytes[9];
    if (points != 3 && points != 5 && points != 10) return false;
    out.protocolVersion = get16(bytes + 5);
    out.port = get16(bytes + 7);
    if (out.port == 0) return false;
    out.pointsToWin = points;
    out.playerIn = (bytes[10] & kFlagPlayerIn) != 0;
    out.watchersFull = (bytes[10] & kFlagWatchersFull) != 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (!printable(bytes[kBeaconHeaderBytes + i])) return false;
        out.name[i] = static_cast<char>(bytes[kBeaconHeaderBytes + i]);
    }
    out.name[length] = '\0';
    return true;
}

void clearLanGames(LanGames& list) {
    list.count = 0;
}

bool hearBeacon(LanGames& list, const Beacon& beacon, std::uint32_t address, std::int64_t now) {
    LanGame* const begin = list.games;
    LanGame* const end = list.games + list.count;
    LanGame* known = std::find_if(begin, end, [&](const LanGame& g) {
        return g.address == address && g.beacon.port == beacon.port;
    });
    if (known != end) {
        // Compared before the overwrite. The entry keeps its place and firstHeard, so a refresh
        // never reorders the list.
        const bool changed = !sameBeacon(known->beacon, beacon);
        known->beacon = beacon;
        known->lastHeard = now;
        return changed;
    }
    // The newest goes first; a full list loses its oldest, at the end.
    if (list.count < kMaxLanGames) list.count += 1;
    // Copies from the back because the ranges overlap. With count just raised from 3 to 4, games
    // 0..2 move to 1..3; with 16 already listed, 0..14 move to 1..15 over the last one.
    std::move_backward(list.games, list.games + list.count - 1, list.games + list.count);
    list.games[0] = {beacon, address, now, now};
    return true;
}

bool forgetStaleGames(LanGames& list, std::int64_t now) {
    // remove_if keeps the order of the rest, so the list stays newest first. A game last heard at
    // 10000 is still kept at 13500 and goes at 13501.
    LanGame* const end =
        std::remove_if(list.games, list.games + list.count,
                       [now](const LanGame& g) { return now - g.lastHeard > kLanGameLifetimeMs; });
    const auto kept = static_cast<std::int32_t>(end - list.games);
    const bool dropped = kept != list.count;
    list.count = kept;
    return dropped;
}
