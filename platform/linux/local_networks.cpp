// The local networks through getifaddrs and the machine's name through gethostname.
#include "platform/local_networks.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

namespace platform {

std::int32_t localBroadcastAddresses(std::uint32_t (&addresses)[kMaxLocalNetworks]) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return 0;
    std::int32_t count = 0;
    // Stopping at kMaxLocalNetworks keeps the write below inside the array; with 17 matching
    // entries the last is left out.
    for (const ifaddrs* i = list; i != nullptr && count < kMaxLocalNetworks; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        const bool broadcasts =
            (flags & IFF_UP) != 0 && (flags & IFF_BROADCAST) != 0 && (flags & IFF_LOOPBACK) == 0;
        // An entry may carry no address at all, so null is tested before the family is read;
        // AF_INET is what makes the cast to sockaddr_in valid.
        if (!broadcasts || i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET ||
            i->ifa_broadaddr == nullptr) {
            continue;
        }
        const auto* broadcast = reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr);
        addresses[count++] = broadcast->sin_addr.s_addr;
    }
    freeifaddrs(list);
    return count;
}

std::uint32_t localIPv4Address() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return 0;
    std::uint32_t address = 0;
    // `address` doubles as the found flag: the loop goes on while it is 0, so the first match in
    // list order wins.
    for (const ifaddrs* i = list; i != nullptr && address == 0; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        const bool broadcasts =
            (flags & IFF_UP) != 0 && (flags & IFF_BROADCAST) != 0 && (flags & IFF_LOOPBACK) == 0;
        if (broadcasts && i->ifa_addr != nullptr && i->ifa_addr->sa_family == AF_INET) {
            address = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr;
        }
    }
    freeifaddrs(list);
    return address;
}

std::string localMachineName() {
    // The last byte is held back from gethostname and stays zero, so the text is terminated even
    // when a name fills the other 255.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

}  // namespace platform
