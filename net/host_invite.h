// The one line the host gives the other player: where to join it, as an address and as an
// invite code.
#pragma once
#include <cstdint>
#include <string>

#include "net/port_mapping.h"

// "203.0.113.7:28760 or the code 6B01-RGEW-2RX" when the router or STUN told the public address;
// else
// the machine's address on its local network, "192.168.1.20:28760 (on your network)", or ""
// when it has none. `port`: the port hosted on.
std::string hostInvite(const PortMapping& mapping, std::uint16_t port);
