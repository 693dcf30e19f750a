// The local networks through GetAdaptersAddresses (each IPv4 address with its prefix gives the
// broadcast address) and the machine's name through GetComputerNameEx, which unlike gethostname
// needs no Winsock start-up.
// windows.h's socket declarations come from winsock2.h: it goes first.
#include <winsock2.h>

#include <iphlpapi.h>
#include <windows.h>

#include <vector>

#include "platform/local_networks.h"

namespace {

// The first size tried for the adapters' list, in bytes; Microsoft suggests 15 KB.
constexpr ULONG kFirstListBytes = 15 * 1024;
constexpr int kListAttempts = 3;
constexpr ULONG kIpv4Bits = 32;

// Calls `each` with every IPv4 address of the adapters that are up (loopback aside) and its
// prefix length, until it returns false.
template <typename Each>
void eachAdapterAddress(Each each) {
    constexpr ULONG kFlags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                             GAA_FLAG_SKIP_DNS_SERVER | GAA_FLAG_SKIP_FRIENDLY_NAME;
    ULONG size = kFirstListBytes;
    std::vector<unsigned char> list;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    for (int attempt = 0; attempt < kListAttempts && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        list.resize(size);
        result = GetAdaptersAddresses(AF_INET, kFlags, nullptr,
                                      reinterpret_cast<IP_ADAPTER_ADDRESSES*>(list.data()), &size);
    }
    if (result != NO_ERROR) return;
    for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(list.data()); adapter != nullptr;
         adapter = adapter->Next) {
        if (adapter->OperStatus != IfOperStatusUp || adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK) {
            continue;
        }
        for (auto* unicast = adapter->FirstUnicastAddress; unicast != nullptr;
             unicast = unicast->Next) {
            const sockaddr* address = unicast->Address.lpSockaddr;
            const ULONG prefix = unicast->OnLinkPrefixLength;
            if (address == nullptr || address->sa_family != AF_INET || prefix >= kIpv4Bits) {
                continue;
            }
            if (!each(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr, prefix)) {
                return;
            }
        }
    }
}

}  // namespace

namespace platform {

std::int32_t localBroadcastAddresses(std::uint32_t (&addresses)[kMaxLocalNetworks]) {
    std::int32_t count = 0;
    eachAdapterAddress([&](std::uint32_t address, ULONG prefix) {
        const std::uint32_t hostBits = prefix == 0 ? ~0u : (~0u >> prefix);
        addresses[count++] = htonl(ntohl(address) | hostBits);
        return count < kMaxLocalNetworks;
    });
    return count;
}

std::uint32_t localIPv4Address() {
    std::uint32_t found = 0;
    eachAdapterAddress([&](std::uint32_t address, ULONG) {
        found = address;
        return false;
    });
    return found;
}

std::string localMachineName() {
    char name[256] = {};
    DWORD size = sizeof name;
    if (!GetComputerNameExA(ComputerNameDnsHostname, name, &size)) return "";
    return name;
}

}  // namespace platform
