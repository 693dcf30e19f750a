// What the machine knows of the local networks it is on: each one's broadcast address, its own
// address there and the machine's name, for the games that announce themselves there.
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

// The IPv4 address of the first network interface that is up and can broadcast (loopback
// aside), in network byte order: the address another machine of its local network reaches it
// at. 0 when there is none.
std::uint32_t localIPv4Address();

// The machine's name as the network knows it; "" when it has none.
std::string localMachineName();

}  // namespace platform
