// The beacon sockets on ENet's socket calls.
#include "net/lan_link.h"

#include <enet/enet.h>

#include <cstdio>
#include <string>

#include "net/link.h"
#include "platform/local_networks.h"

namespace {

// The sender and the listener. Opened by openBeaconSender and openBeaconListener, closed by their
// close calls; only this file touches them.
ENetSocket sender = ENET_SOCKET_NULL;
ENetSocket listener = ENET_SOCKET_NULL;

ENetSocket openDatagramSocket() {
    std::string error;
    if (!startNetworking(error)) return ENET_SOCKET_NULL;
    const ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (s == ENET_SOCKET_NULL) return s;
    enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
    return s;
}

// Datagrams read by one hearBeacons at most: a flood waits for the next call rather than holding
// the frame.
constexpr std::int32_t kMostDatagramsACall = 256;

void closeSocket(ENetSocket& s) {
    if (s != ENET_SOCKET_NULL) enet_socket_destroy(s);
    s = ENET_SOCKET_NULL;
}

}  // namespace

bool openBeaconSender() {
    closeBeaconSender();
    sender = openDatagramSocket();
    if (sender == ENET_SOCKET_NULL) return false;
    if (enet_socket_set_option(sender, ENET_SOCKOPT_BROADCAST, 1) != 0) {
        closeBeaconSender();
        return false;
    }
    return true;
}

void sendBeacon(const Beacon& beacon) {
    if (sender == ENET_SOCKET_NULL) return;
    std::uint8_t bytes[kMaxBeaconBytes];
    ENetBuffer buffer;
    buffer.data = bytes;
    buffer.dataLength = writeBeacon(beacon, bytes);
    std::uint32_t networks[platform::kMaxLocalNetworks];
    const std::int32_t count = platform::localBroadcastAddresses(networks);
    ENetAddress to{};
    to.port = kBeaconPort;
    for (std::int32_t i = 0; i < count; ++i) {
        to.host = networks[i];
        enet_socket_send(sender, &to, &buffer, 1);
    }
    // The limited broadcast too: it reaches the network of the default route where the
    // interfaces cannot be listed.
    to.host = ENET_HOST_BROADCAST;
    enet_socket_send(sender, &to, &buffer, 1);
}

void closeBeaconSender() {
    closeSocket(sender);
}

bool openBeaconListener() {
    closeBeaconListener();
    listener = openDatagramSocket();
    if (listener == ENET_SOCKET_NULL) return false;
    // Every game on the machine hears every beacon: broadcasts reach each socket bound so.
    enet_socket_set_option(listener, ENET_SOCKOPT_REUSEADDR, 1);
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = kBeaconPort;
    if (enet_socket_bind(listener, &address) != 0) {
        closeBeaconListener();
        return false;
    }
    return true;
}

bool hearBeacons(LanGames& list, std::int64_t now) {
    if (listener == ENET_SOCKET_NULL) return false;
    bool changed = false;
    // One byte more than a beacon: a longer datagram shows as too long, not as cut to size.
    std::uint8_t bytes[kMaxBeaconBytes + 1];
    for (std::int32_t n = 0; n < kMostDatagramsACall; ++n) {
        ENetBuffer buffer;
        buffer.data = bytes;
        buffer.dataLength = sizeof bytes;
        ENetAddress from{};
        const int received = enet_socket_receive(listener, &from, &buffer, 1);
        if (received == 0) break;    // nothing more waits
        if (received < 0) continue;  // too long for a beacon, or a passing error
        Beacon beacon;
        if (!readBeacon(bytes, static_cast<std::size_t>(received), beacon)) continue;
        changed = hearBeacon(list, beacon, from.host, now) || changed;
    }
    return changed;
}

void closeBeaconListener() {
    closeSocket(listener);
}

void addressText(std::uint32_t address, char (&text)[16]) {
    ENetAddress a{};
    a.host = address;
    if (enet_address_get_host_ip(&a, text, sizeof text) != 0) std::snprintf(text, sizeof text, "?");
}
