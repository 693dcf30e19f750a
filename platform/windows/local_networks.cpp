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

}  // namespace

namespace platform {

std::int32_t localBroadcastAddresses(std::uint32_t (&addresses)[kMaxLocalNetworks]) {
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
    if (result != NO_ERROR) return 0;
    std::int32_t count = 0;
    for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(list.data());
         adapter != nullptr && count < kMaxLocalNetworks; adapter = adapter->Next) {
        if (adapter->OperStatus != IfOperStatusUp || adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK) {
            continue;
        }
        for (auto* unicast = adapter->FirstUnicastAddress;
             unicast != nullptr && count < kMaxLocalNetworks; unicast = unicast->Next) {
            const sockaddr* address = unicast->Address.lpSockaddr;
            const ULONG prefix = unicast->OnLinkPrefixLength;
            if (address == nullptr || address->sa_family != AF_INET || prefix >= kIpv4Bits) {
                continue;
            }
            const std::uint32_t host =
                ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
            const std::uint32_t hostBits = prefix == 0 ? ~0u : (~0u >> prefix);
            addresses[count++] = htonl(host | hostBits);
        }
    }
    return count;
}

std::string localMachineName() {
    char name[256] = {};
    DWORD size = sizeof name;
    if (!GetComputerNameExA(ComputerNameDnsHostname, name, &size)) return "";
    return name;
}

}  // namespace platform
