// The relay's sockets, on ENet's portable socket calls.
#include "net/relay_link.h"

#include <enet/enet.h>

#include <cstring>

RelayConfig relayConfig = {"", kDefaultRelayPort, "", ""};

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;  // 127.0.0.1, host byte order

// Datagrams read from one socket by one pump at most: a flood waits for the next pump.
constexpr std::int32_t kMostDatagramsAPump = 256;

// The joiner's first datagrams (ENet's connection attempt) wait this many at most for the
// channel to the host, so the attempt goes out the moment the relay is ready.
constexpr std::int32_t kHeldDatagrams = 8;

struct Held {
    std::uint8_t bytes[kMaxStunBytes];
    std::size_t size;
};

// The relay of the open link: opened by openHostRelay or openJoinRelay, pumped by the link,
// closed by closeRelay; only this file touches it.
struct Relay {
    bool open;
    bool hosting;
    bool permitted;     // the host's permission for the server's allocations asked
    ENetSocket server;  // to and from the TURN server
    ENetAddress serverAddress;
    ENetSocket forwarders[kTurnPeers];  // one loopback socket for each peer slot
    ENetAddress local[kTurnPeers];      // where ENet is, seen from each forwarder
    bool localKnown[kTurnPeers];
    StunAddress target;     // the joiner's host
    std::int32_t joinSlot;  // the joiner's peer slot of the host, -1 before the relay is ready
    Held held[kHeldDatagrams];
    std::int32_t heldCount;
    TurnClient client;
};
Relay relay = {};

void closeSocket(ENetSocket& s) {
    if (s != ENET_SOCKET_NULL) enet_socket_destroy(s);
    s = ENET_SOCKET_NULL;
}

ENetSocket openSocket(std::uint32_t ip) {
    const ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (s == ENET_SOCKET_NULL) return s;
    enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
    ENetAddress any{};
    any.host = ENET_HOST_TO_NET_32(ip);
    any.port = 0;
    if (enet_socket_bind(s, &any) != 0) {
        enet_socket_destroy(s);
        return ENET_SOCKET_NULL;
    }
    return s;
}

void sendTo(ENetSocket s, const ENetAddress& to, const std::uint8_t* bytes, std::size_t size) {
    ENetBuffer buffer;
    buffer.data = const_cast<std::uint8_t*>(bytes);
    buffer.dataLength = size;
    enet_socket_send(s, &to, &buffer, 1);
}

void toServer(const std::uint8_t* bytes, std::size_t size) {
    sendTo(relay.server, relay.serverAddress, bytes, size);
}

void toLocal(std::int32_t peer, const std::uint8_t* bytes, std::size_t size) {
    if (relay.forwarders[peer] == ENET_SOCKET_NULL) relay.forwarders[peer] = openSocket(kLoopback);
    if (relay.forwarders[peer] == ENET_SOCKET_NULL || !relay.localKnown[peer]) return;
    sendTo(relay.forwarders[peer], relay.local[peer], bytes, size);
}

// Opens the server's socket and starts the allocation.
bool openRelay(std::string& error) {
    relay = {};
    relay.server = ENET_SOCKET_NULL;
    for (ENetSocket& s : relay.forwarders) s = ENET_SOCKET_NULL;
    relay.joinSlot = -1;
    relay.serverAddress.port = relayConfig.port;
    if (enet_address_set_host(&relay.serverAddress, relayConfig.host.c_str()) != 0) {
        error = "The relay server \"" + relayConfig.host + "\" was not found.";
        return false;
    }
    relay.server = openSocket(0);
    if (relay.server == ENET_SOCKET_NULL) {
        error = "No socket could be opened for the relay.";
        return false;
    }
    relay.open = true;
    relay.client.toServer = toServer;
    relay.client.toLocal = toLocal;
    startTurn(relay.client, relayConfig.host + ":" + std::to_string(relayConfig.port),
              relayConfig.user, relayConfig.password, enet_time_get());
    return true;
}

// One waiting datagram of `s` into `bytes` (kMaxStunBytes): its size, 0 when none waits, -1 for
// one too long or a passing error.
int receive(ENetSocket s, std::uint8_t* bytes, ENetAddress& from) {
    ENetBuffer buffer;
    buffer.data = bytes;
    buffer.dataLength = kMaxStunBytes;
    return enet_socket_receive(s, &from, &buffer, 1);
}

void readServer(std::uint32_t now) {
    std::uint8_t bytes[kMaxStunBytes];
    for (std::int32_t n = 0; n < kMostDatagramsAPump; ++n) {
        ENetAddress from{};
        const int received = receive(relay.server, bytes, from);
        if (received == 0) break;
        // Only the server speaks on this socket; anyone else is ignored.
        if (received < 0 || from.host != relay.serverAddress.host ||
            from.port != relay.serverAddress.port) {
            continue;
        }
        turnReceived(relay.client, bytes, static_cast<std::size_t>(received), now);
    }
}

// What ENet sent to a forwarder goes to that forwarder's peer.
void readForwarder(std::int32_t slot) {
    std::uint8_t bytes[kMaxStunBytes];
    for (std::int32_t n = 0; n < kMostDatagramsAPump; ++n) {
        ENetAddress from{};
        const int received = receive(relay.forwarders[slot], bytes, from);
        if (received == 0) break;
        if (received < 0) continue;
        // The joiner's ENet is wherever its first datagram came from; the host's is known.
        if (!relay.localKnown[slot]) {
            relay.local[slot] = from;
            relay.localKnown[slot] = true;
        }
        if (from.host != relay.local[slot].host || from.port != relay.local[slot].port) continue;
        const auto size = static_cast<std::size_t>(received);
        const bool waiting =
            !relay.hosting && (relay.joinSlot < 0 || !relay.client.peers[relay.joinSlot].bound);
        if (!waiting) {
            turnSend(relay.client, relay.hosting ? slot : relay.joinSlot, bytes, size);
        } else if (relay.heldCount < kHeldDatagrams) {
            Held& h = relay.held[relay.heldCount++];
            std::memcpy(h.bytes, bytes, size);
            h.size = size;
        }
    }
}

// The joiner's one forwarder, of the host's peer slot (the first a fresh client gives).
bool openJoinerForwarder(std::uint16_t& port) {
    ENetSocket s = openSocket(kLoopback);
    ENetAddress bound{};
    if (s == ENET_SOCKET_NULL || enet_socket_get_address(s, &bound) != 0) {
        closeSocket(s);
        return false;
    }
    relay.forwarders[0] = s;
    port = bound.port;
    return true;
}

}  // namespace

bool readRelayAddress(const std::string& text, RelayConfig& config) {
    const std::string scheme = "turn:";
    if (text.rfind(scheme, 0) != 0) return false;
    const std::string rest = text.substr(scheme.size());
    const std::size_t colon = rest.rfind(':');
    std::string host = rest.substr(0, colon);
    std::uint16_t port = kDefaultRelayPort;
    if (colon != std::string::npos) {
        const std::string digits = rest.substr(colon + 1);
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        const unsigned long value = std::stoul(digits);
        if (value == 0 || value > 65535) return false;
        port = static_cast<std::uint16_t>(value);
    }
    if (host.empty() || host.find_first_of(":@/ ") != std::string::npos) return false;
    config.host = host;
    config.port = port;
    return true;
}

bool relayCarries(const char* hostName) {
    if (relayConfig.host.empty()) return false;
    ENetAddress host{};
    ENetAddress server{};
    return enet_address_set_host(&host, hostName) == 0 &&
           enet_address_set_host(&server, relayConfig.host.c_str()) == 0 &&
           host.host == server.host;
}

bool openHostRelay(const char* localAddress, std::uint16_t localPort, std::string& error) {
    closeRelay();
    if (!openRelay(error)) return false;
    relay.hosting = true;
    ENetAddress local{};
    local.host = ENET_HOST_TO_NET_32(kLoopback);
    local.port = localPort;
    if (localAddress != nullptr) enet_address_set_host_ip(&local, localAddress);
    for (std::int32_t i = 0; i < kTurnPeers; ++i) {
        relay.local[i] = local;
        relay.localKnown[i] = true;
    }
    return true;
}

bool openJoinRelay(const char* hostName, std::uint16_t port, std::uint16_t& forwarderPort,
                   std::string& error) {
    closeRelay();
    ENetAddress host{};
    if (enet_address_set_host(&host, hostName) != 0) {
        error = std::string("\"") + hostName + "\" was not found.";
        return false;
    }
    if (!openRelay(error)) return false;
    relay.target = {ENET_NET_TO_HOST_32(host.host), port};
    if (!openJoinerForwarder(forwarderPort)) {
        closeRelay();
        error = "No socket could be opened for the relay.";
        return false;
    }
    return true;
}

void pumpRelay() {
    if (!relay.open) return;
    const std::uint32_t now = enet_time_get();
    readServer(now);
    turnTick(relay.client, now);
    if (relay.client.state == TurnState::Ready) {
        if (relay.hosting && !relay.permitted) {
            // Deliberate: the host lets in the server's own relay address and nothing else. The
            // joiner's packets come from its own allocation on the same server, an address of
            // the server's as the host's is, and the host has no other way to learn the joiner's
            // address before a packet of it could pass.
            relay.permitted = true;
            turnPermit(relay.client, relay.client.relayed.ip, now);
        }
        if (!relay.hosting && relay.joinSlot < 0) {
            relay.joinSlot = turnPeerSlot(relay.client, relay.target, now);
        }
    }
    for (std::int32_t i = 0; i < kTurnPeers; ++i) {
        if (relay.forwarders[i] != ENET_SOCKET_NULL) readForwarder(i);
    }
    if (relay.joinSlot >= 0 && relay.client.peers[relay.joinSlot].bound) {
        for (std::int32_t i = 0; i < relay.heldCount; ++i) {
            turnSend(relay.client, relay.joinSlot, relay.held[i].bytes, relay.held[i].size);
        }
        relay.heldCount = 0;
    }
}

RelayStatus relayStatus() {
    return {relay.open, relay.client.state, relay.client.relayed, relay.client.error};
}

std::string relayAddressText(const StunAddress& address) {
    const std::uint32_t ip = address.ip;
    return std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 0xFF) + "." +
           std::to_string((ip >> 8) & 0xFF) + "." + std::to_string(ip & 0xFF) + ":" +
           std::to_string(address.port);
}

void closeRelay() {
    if (!relay.open) return;
    stopTurn(relay.client);
    closeSocket(relay.server);
    for (ENetSocket& s : relay.forwarders) closeSocket(s);
    relay.open = false;
}
