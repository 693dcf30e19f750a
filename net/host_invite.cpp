// The host's invite from the router's answer or the local network's address.
#include "net/host_invite.h"

#include "net/invite_code.h"
#include "platform/local_networks.h"

std::string hostInvite(const PortMapping& mapping, std::uint16_t port) {
    if (mapping.publicAddress != 0) {
        return dottedAddress(mapping.publicAddress) + ":" + std::to_string(mapping.publicPort) +
               " or the code " + inviteCode(mapping.publicAddress, mapping.publicPort);
    }
    const std::uint32_t local = platform::localIPv4Address();
    if (local == 0) return "";
    // The platform gives it in network byte order: its first byte is the first number written.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&local);
    const std::uint32_t address = (std::uint32_t{bytes[0]} << 24) |
                                  (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
                                  bytes[3];
    return dottedAddress(address) + ":" + std::to_string(port) + " (on your network)";
}
