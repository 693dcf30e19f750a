// The two ways of asking the local router to forward a UDP port: UPnP IGD (net/upnp_router.cpp,
// through miniupnpc) and NAT-PMP (net/natpmp_router.cpp, through libnatpmp). Each asks once,
// waiting no later than a deadline, and takes down what it opened. Called only from the port
// mapping's worker thread (net/port_mapping.cpp).
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

using RouterClock = std::chrono::steady_clock;

// One protocol's answer, and what it needs to take the mapping down again.
struct RouterMapping {
    bool answered = false;  // a router speaking the protocol answered at all
    bool opened = false;    // the port is forwarded to this machine
    std::uint32_t publicAddress =
        0;  // the router's public IPv4 address, host byte order; 0: not told
    std::uint16_t publicPort = 0;
    std::uint16_t privatePort = 0;  // this machine's port it forwards to
    std::string refusal;            // why not, in the window's words, when answered but not opened
    // UPnP only: where the router takes its commands.
    std::string controlUrl;
    std::string serviceType;
};

// Asks a UPnP IGD on the local network to forward UDP `port` to this machine, waiting for
// answers until `deadline` at the latest.
RouterMapping mapWithUpnp(std::uint16_t port, RouterClock::time_point deadline);

// Takes down what mapWithUpnp opened; nothing when it opened nothing.
void unmapWithUpnp(const RouterMapping& mapping);

// Asks the default gateway over NAT-PMP to forward UDP `port` to this machine, waiting for its
// answers until `deadline` at the latest.
RouterMapping mapWithNatpmp(std::uint16_t port, RouterClock::time_point deadline);

// Takes down what mapWithNatpmp opened, waiting at most until `deadline`.
void unmapWithNatpmp(const RouterMapping& mapping, RouterClock::time_point deadline);
