// The stand-in for a build without miniupnpc and libnatpmp: no router is asked, and the host's
// dialog says so.
#include "net/router_protocols.h"

RouterMapping mapWithUpnp(std::uint16_t, RouterClock::time_point) {
    RouterMapping mapping;
    mapping.answered = true;
    mapping.refusal = "This build does not ask routers to open ports: open it by hand.";
    return mapping;
}

void unmapWithUpnp(const RouterMapping&) {}

RouterMapping mapWithNatpmp(std::uint16_t, RouterClock::time_point) {
    return {};
}

void unmapWithNatpmp(const RouterMapping&, RouterClock::time_point) {}
