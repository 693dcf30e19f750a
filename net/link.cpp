// The link on ENet.
#include "net/link.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstring>

#include "net/relay_link.h"

namespace {

constexpr std::size_t kChannels = 2;

// A peer that acknowledges nothing for this long (milliseconds) is gone: a connection attempt
// nobody answers, a machine switched off. ENet's own limit is 30 s; a game says so sooner.
constexpr enet_uint32 kPeerTimeoutMinimum = 3000;
constexpr enet_uint32 kPeerTimeoutMaximum = 8000;

void setPeerTimeout(ENetPeer* peer) {
    enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, kPeerTimeoutMinimum, kPeerTimeoutMaximum);
}

// A connection attempt the host has answered but nobody completed (one datagram does it, from any
// source address, forged or not) holds one of the host's kLinkPeers for ENet's 30 s unless told
// otherwise. ENet answers an attempt at once and again half a second later, and checks this
// deadline at each answer it repeats: an attempt is dropped 1.5 s after it came, answered twice,
// enough for any round trip a match can be played over.
constexpr enet_uint32 kHalfOpenMilliseconds = 1500;

// ENet thins a peer's unreliable packets on purpose while its round trips vary (the packet
// throttle), for traffic that can bear it. Every input packet carries inputs the other machine
// still lacks, a few dozen bytes a step: thinning them only makes the other machine wait, and a
// busy machine has uneven round trips. Deliberate: the throttle stays fully open.
constexpr enet_uint32 kThrottleAcceleration = ENET_PEER_PACKET_THROTTLE_SCALE;
constexpr enet_uint32 kThrottleDeceleration = 0;

// Set once connected: a throttle set on a peer still connecting goes out as a command of a
// connection not made yet.
void configureConnectedPeer(ENetPeer* peer) {
    setPeerTimeout(peer);
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, kThrottleAcceleration,
                                 kThrottleDeceleration);
}

// The link's ENet host, made by openHostLink or openJoinLink and destroyed by closeLink; only
// this file touches it.
ENetHost* host = nullptr;
bool enetReady = false;

// Whether the link is a joiner's through the relay, and whether the relay failed and its
// connection was ended for it: set when a link opens and by nextLinkEvent.
bool joiningByRelay = false;
bool relayLossTold = false;

bool relayConfigured() {
    return !relayConfig.host.empty();
}

// Every peer the last service left half open gets the short deadline. ENet makes such a peer
// inside its service and tells nothing of it, so each service is followed by a look at them all.
void limitHalfOpenPeers() {
    for (std::size_t i = 0; i < host->peerCount; ++i) {
        ENetPeer* peer = &host->peers[i];
        if (peer->state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT &&
            peer->timeoutMaximum != kHalfOpenMilliseconds) {
            enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, kHalfOpenMilliseconds,
                              kHalfOpenMilliseconds);
        }
    }
}

ENetPeer* peerAt(std::int32_t peer) {
    if (host == nullptr || peer < 0 || static_cast<std::size_t>(peer) >= host->peerCount) {
        return nullptr;
    }
    return &host->peers[peer];
}

}  // namespace

bool startNetworking(std::string& error) {
    if (!enetReady && enet_initialize() != 0) {
        error = "The network could not be started.";
        return false;
    }
    enetReady = true;
    return true;
}

bool openHostLink(const char* bindAddress, std::uint16_t port, std::string& error) {
    closeLink();
    if (!startNetworking(error)) return false;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (bindAddress != nullptr && enet_address_set_host_ip(&address, bindAddress) != 0) {
        error = std::string("\"") + bindAddress + "\" is not an address of this machine.";
        return false;
    }
    host = enet_host_create(&address, kLinkPeers, kChannels, 0, 0);
    if (host == nullptr) {
        error = "Port " + std::to_string(port) + " is in use or cannot be opened.";
        return false;
    }
    relayLossTold = false;
    joiningByRelay = false;
    if (relayConfigured() && !openHostRelay(bindAddress, port, error)) {
        closeLink();
        return false;
    }
    return true;
}

bool openJoinLink(const char* hostName, std::uint16_t port, std::string& error) {
    closeLink();
    if (!startNetworking(error)) return false;
    ENetAddress address{};
    address.port = port;
    relayLossTold = false;
    joiningByRelay = relayCarries(hostName);
    if (joiningByRelay) {
        // ENet calls the relay's forwarder on this machine; the relay carries it to the host.
        if (!openJoinRelay(hostName, port, address.port, error)) return false;
        enet_address_set_host_ip(&address, "127.0.0.1");
    } else if (enet_address_set_host(&address, hostName) != 0) {
        error = std::string("\"") + hostName + "\" was not found.";
        return false;
    }
    host = enet_host_create(nullptr, 1, kChannels, 0, 0);
    ENetPeer* peer = host != nullptr ? enet_host_connect(host, &address, kChannels, 0) : nullptr;
    if (peer == nullptr) {
        closeLink();
        error = "No connection could be started.";
        return false;
    }
    setPeerTimeout(peer);
    return true;
}

bool nextLinkEvent(LinkEvent& event) {
    if (host == nullptr) return false;
    pumpRelay();
    // A joiner whose relay failed has no way to the host: its connection ends at once.
    if (joiningByRelay && !relayLossTold && relayStatus().state == TurnState::Failed) {
        relayLossTold = true;
        enet_peer_reset(&host->peers[0]);
        event.kind = LinkEvent::Kind::Disconnected;
        event.peer = 0;
        return true;
    }
    ENetEvent e;
    for (;;) {
        const int serviced = enet_host_service(host, &e, 0);
        limitHalfOpenPeers();
        if (serviced <= 0) return false;
        event.peer = static_cast<std::int32_t>(e.peer - host->peers);
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT:
                configureConnectedPeer(e.peer);
                event.kind = LinkEvent::Kind::Connected;
                return true;
            case ENET_EVENT_TYPE_DISCONNECT:
                event.kind = LinkEvent::Kind::Disconnected;
                return true;
            case ENET_EVENT_TYPE_RECEIVE:
                event.kind = LinkEvent::Kind::Received;
                event.size = e.packet->dataLength;
                std::memcpy(event.bytes, e.packet->data, std::min(event.size, kMaxMessageBytes));
                enet_packet_destroy(e.packet);
                return true;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
}

void sendOnLink(std::int32_t peer, LinkChannel channel, const std::uint8_t* bytes,
                std::size_t size) {
    ENetPeer* to = peerAt(peer);
    if (to == nullptr || to->state != ENET_PEER_STATE_CONNECTED) return;
    const enet_uint32 flags =
        channel == LinkChannel::Control ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
    ENetPacket* packet = enet_packet_create(bytes, size, flags);
    if (packet == nullptr) return;
    if (enet_peer_send(to, static_cast<enet_uint8>(channel), packet) != 0) {
        enet_packet_destroy(packet);
    }
}

void flushLink() {
    if (host == nullptr) return;
    enet_host_flush(host);
    pumpRelay();
}

void dropLinkPeer(std::int32_t peer) {
    if (ENetPeer* p = peerAt(peer)) enet_peer_disconnect_later(p, 0);
}

void keepLinkPeerThrough(std::int32_t peer, std::uint32_t milliseconds) {
    if (ENetPeer* p = peerAt(peer)) {
        enet_peer_timeout(p, ENET_PEER_TIMEOUT_LIMIT, milliseconds, milliseconds);
    }
}

void cutLinkPeer(std::int32_t peer) {
    if (ENetPeer* p = peerAt(peer)) enet_peer_reset(p);
}

std::uint32_t linkMilliseconds() {
    return enet_time_get();
}

std::uint32_t linkRoundTrip(std::int32_t peer) {
    const ENetPeer* p = peerAt(peer);
    return p != nullptr ? p->roundTripTime : 0;
}

LinkTraffic linkTraffic() {
    if (host == nullptr) return {0, 0};
    return {host->totalSentData, host->totalReceivedData};
}

std::string linkFailure() {
    const RelayStatus relay = relayStatus();
    return relay.open && relay.state == TurnState::Failed ? relay.error : std::string();
}

void closeLink() {
    closeRelay();
    if (host == nullptr) return;
    for (std::size_t i = 0; i < host->peerCount; ++i) {
        if (host->peers[i].state == ENET_PEER_STATE_CONNECTED) {
            enet_peer_disconnect_now(&host->peers[i], 0);
        }
    }
    enet_host_destroy(host);
    host = nullptr;
}
