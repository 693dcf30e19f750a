// Games on the local network: the beacon a hosting game broadcasts about itself, and the list of
// games a joining game has heard. The beacon carries only what the list shows; the reader checks
// every byte, so a foreign or damaged datagram is never listed.
#pragma once
#include <cstddef>
#include <cstdint>

// The port every game listens on for beacons, beside the default game port.
inline constexpr std::uint16_t kBeaconPort = 28761;

// A host's name in a beacon: printable ASCII, 1 to this many bytes.
inline constexpr std::size_t kMaxBeaconNameBytes = 32;

// Header bytes before the name.
inline constexpr std::size_t kBeaconHeaderBytes = 12;
inline constexpr std::size_t kMaxBeaconBytes = kBeaconHeaderBytes + kMaxBeaconNameBytes;

// What a hosting game says of itself.
struct Beacon {
    std::uint16_t protocolVersion;       // the host's online protocol version
    std::uint16_t port;                  // where it hosts (never 0)
    std::int32_t pointsToWin;            // 3, 5 or 10
    bool playerIn;                       // its other player has joined: the seat is taken
    bool watchersFull;                   // every watcher's place is taken too
    char name[kMaxBeaconNameBytes + 1];  // the host's name, NUL-ended
};

// Writes `beacon` into `bytes` (kMaxBeaconBytes long); the number of bytes written. A name
// character that is not printable ASCII goes out as '?', a longer name cut short.
std::size_t writeBeacon(const Beacon& beacon, std::uint8_t* bytes);

// Reads one datagram of `size` bytes. False, with `out` unspecified, for anything that is not a
// beacon of this game exactly: another size, another magic or format, a field out of range.
bool readBeacon(const std::uint8_t* bytes, std::size_t size, Beacon& out);

// Games listed at most; when full, the game heard longest ago gives way.
inline constexpr std::int32_t kMaxLanGames = 16;

// A game forgotten when no beacon of it came for this long, milliseconds (beacons come every
// kBeaconIntervalMs).
inline constexpr std::int64_t kBeaconIntervalMs = 1000;
inline constexpr std::int64_t kLanGameLifetimeMs = 3500;

struct LanGame {
    Beacon beacon;
    std::uint32_t address;    // the sender's IPv4 address, as ENet holds it (network order)
    std::int64_t firstHeard;  // milliseconds, the listener's clock
    std::int64_t lastHeard;
};

// The games heard, newest first (by when each was first heard). Reset by clearLanGames; written
// by hearBeacon and forgetStaleGames.
struct LanGames {
    LanGame games[kMaxLanGames];
    std::int32_t count;
};

// Empties the list.
void clearLanGames(LanGames& list);

// Lists or refreshes the game that `beacon` from `address` describes, heard at `now` (ms). One
// game per address and port. True when the list shows something new: a game, or a game's
// changed beacon.
bool hearBeacon(LanGames& list, const Beacon& beacon, std::uint32_t address, std::int64_t now);

// Drops the games not heard for kLanGameLifetimeMs at `now`. True when any was dropped.
bool forgetStaleGames(LanGames& list, std::int64_t now);
