// Fuzz target: readBeacon over any datagram, as anyone on the local network could send it, and
// the list that hears it. A beacon it accepts must be exactly the bytes it writes back, and the
// list must stay within its room, newest first.
#include <cstdlib>
#include <cstring>

#include "net/lan_beacon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Beacon beacon;
    if (!readBeacon(data, size, beacon)) return 0;
    std::uint8_t written[kMaxBeaconBytes];
    const std::size_t length = writeBeacon(beacon, written);
    if (length != size || std::memcmp(written, data, size) != 0) std::abort();
    // The datagram's bytes as senders of many addresses, heard over a few seconds.
    static LanGames list{};
    const std::uint32_t address = size > 13 ? data[12] | data[13] << 8 : 0;
    static std::int64_t now = 0;
    now += data[size - 1] * 16;
    hearBeacon(list, beacon, address, now);
    forgetStaleGames(list, now);
    if (list.count < 0 || list.count > kMaxLanGames) std::abort();
    for (std::int32_t i = 1; i < list.count; ++i) {
        if (list.games[i - 1].firstHeard < list.games[i].firstHeard) std::abort();
    }
    return 0;
}
