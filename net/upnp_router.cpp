// UPnP IGD through miniupnpc: discovery by SSDP, the router's description, then its
// WANIPConnection's AddPortMapping and DeletePortMapping.
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>

#include <algorithm>
#include <string>

#include "net/invite_code.h"
#include "net/router_protocols.h"

namespace {

// How the mapping is named in the router's list.
constexpr const char* kMappingName = "cycle-arena";
// Seconds a mapping lasts when the game ends without taking it down (killed): an hour, longer
// than a hosted session waits, so a forgotten mapping does not stay open for good.
constexpr const char* kLeaseSeconds = "3600";
// The UPnP error of a router that keeps only mappings without a lease.
constexpr int kOnlyPermanentLeases = 725;
// The SSDP discovery waits at least this long, milliseconds: less and a router on a busy
// network is missed.
constexpr int kShortestDiscovery = 100;
constexpr const char* kGatewayType = "urn:schemas-upnp-org:device:InternetGatewayDevice:1";
// The discovery's multicast hops: the router is on the machine's own network, one hop away,
// and a second covers a router behind a bridge that counts one.
constexpr unsigned char kMulticastHops = 2;

}  // namespace

RouterMapping mapWithUpnp(std::uint16_t port, RouterClock::time_point deadline) {
    RouterMapping mapping;
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const auto left = duration_cast<milliseconds>(deadline - RouterClock::now()).count();
    const int delay = static_cast<int>(std::max<long long>(kShortestDiscovery, left));
    int error = 0;
    // Deliberate: one search, for the gateway's device type, which IGD version 2 devices answer
    // too: upnpDiscover searches four types one after another, each for the whole delay.
    const char* const types[] = {kGatewayType, nullptr};
    UPNPDev* devices = upnpDiscoverDevices(types, delay, nullptr, nullptr, UPNP_LOCAL_PORT_ANY, 0,
                                           kMulticastHops, &error, 0);
    if (devices == nullptr) return mapping;
    UPNPUrls urls{};
    IGDdatas data{};
    char lanAddress[64] = "";
    const int found = UPNP_GetValidIGD(devices, &urls, &data, lanAddress, sizeof lanAddress);
    freeUPNPDevlist(devices);
    // 1: a connected IGD; 2: one that says it is not connected; 3: some other UPnP device.
    if (found == 1 || found == 2) {
        mapping.answered = true;
        const std::string text = std::to_string(port);
        int result =
            UPNP_AddPortMapping(urls.controlURL, data.first.servicetype, text.c_str(), text.c_str(),
                                lanAddress, kMappingName, "UDP", nullptr, kLeaseSeconds);
        if (result == kOnlyPermanentLeases) {
            result =
                UPNP_AddPortMapping(urls.controlURL, data.first.servicetype, text.c_str(),
                                    text.c_str(), lanAddress, kMappingName, "UDP", nullptr, "0");
        }
        if (result == UPNPCOMMAND_SUCCESS) {
            mapping.opened = true;
            mapping.publicPort = port;
            mapping.privatePort = port;
            mapping.controlUrl = urls.controlURL;
            mapping.serviceType = data.first.servicetype;
            char external[40] = "";
            if (UPNP_GetExternalIPAddress(urls.controlURL, data.first.servicetype, external) ==
                UPNPCOMMAND_SUCCESS) {
                readDottedAddress(external, mapping.publicAddress);
            }
        } else {
            mapping.refusal = "The router refused to open port " + text +
                              " (UPnP: " + strupnperror(result) + ").";
        }
    }
    if (found != 0) FreeUPNPUrls(&urls);
    return mapping;
}

void unmapWithUpnp(const RouterMapping& mapping) {
    if (!mapping.opened) return;
    const std::string text = std::to_string(mapping.publicPort);
    UPNP_DeletePortMapping(mapping.controlUrl.c_str(), mapping.serviceType.c_str(), text.c_str(),
                           "UDP", nullptr);
}
