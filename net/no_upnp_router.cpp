// The stand-in for a build without miniupnpc: no UPnP router is ever found.
#include "net/router_protocols.h"

RouterMapping mapWithUpnp(std::uint16_t, RouterClock::time_point) {
    return {};
}

void unmapWithUpnp(const RouterMapping&) {}
