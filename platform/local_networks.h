// What the machine knows of the local networks it is on: each one's broadcast address, and the
// machine's own name, for the games that announce themselves there.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// The most local networks announced to.
inline constexpr std::int32_t kMaxLocalNetworks = 16;

// Writes the IPv4 broadcast address of each network interface that is up and can broadcast
// (loopback aside) into `addresses`, in network byte order, at most kMaxLocalNetworks; the
// count. 0 when there are none or they cannot be listed.
std::int32_t localBroadcastAddresses(std::uint32_t (&addresses)[kMaxLocalNetworks]);

// The machine's name as the network knows it; "" when it has none.
std::string localMachineName();

}  // namespace platform
