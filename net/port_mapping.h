// The host's UDP port forwarded by the local router while it hosts: asked of the router on a
// worker thread of its own (UPnP IGD first, then NAT-PMP), never longer than
// kRouterAnswerMilliseconds, and taken down when hosting ends; then, when the router told no
// public address and a STUN server is configured, that server is asked for it, as long again
// at most. Nothing of it runs unless a game is hosted.
#pragma once
#include <cstdint>
#include <string>

// The longest the router is waited for, milliseconds: a router that does not answer costs no
// more.
inline constexpr std::int64_t kRouterAnswerMilliseconds = 2000;

enum class RouterState : std::uint8_t {
    Off,      // not hosting, or the mapping was taken down
    Asking,   // the worker asks the router
    Opened,   // the port is forwarded
    Refused,  // a router answered and did not open the port
    Silent,   // no router answered in time
};

// What the router said, for the host's dialog and the invite.
struct PortMapping {
    RouterState state = RouterState::Off;
    std::string protocol;  // "UPnP" or "NAT-PMP" once a router answered
    std::uint32_t publicAddress =
        0;                   // IPv4, host byte order; 0 when neither router nor STUN told it
    bool fromStun = false;   // publicAddress is the STUN server's answer
    bool settled = false;    // nothing more is asked: the router and STUN have answered
    std::uint16_t port = 0;  // the local port asked for
    std::uint16_t publicPort = 0;
    std::string refusal;            // Refused: why, in the window's words
    std::int64_t milliseconds = 0;  // from the start to the answer (or to giving up)
};

// Starts asking the router to forward UDP `port` to this machine, and then the STUN server
// `stunServer` (HOST[:PORT], port kDefaultStunPort unless given; "": none) for the public
// address when the router does not tell it; any earlier mapping is taken down first. Returns
// at once.
void startPortMapping(std::uint16_t port, const std::string& stunServer);

// What is known now. A copy: the worker may be writing.
PortMapping portMapping();

// Takes the mapping down (waiting for the worker: at most kRouterAnswerMilliseconds when it is
// still asking) and returns to Off. Safe when nothing was started.
void stopPortMapping();

// The host dialog's line for `mapping` ("Port 28760 opened on your router; your address is
// 203.0.113.7", or why not); "" when Off.
std::string portMappingText(const PortMapping& mapping);
