// The stand-in for a build without libnatpmp (the Windows build: Debian's libnatpmp source has
// no orig tarball to build it from): no NAT-PMP router is ever found.
#include "net/router_protocols.h"

RouterMapping mapWithNatpmp(std::uint16_t, RouterClock::time_point) {
    return {};
}

void unmapWithNatpmp(const RouterMapping&, RouterClock::time_point) {}
