// The relay through a TURN server, for two games with no direct path between them. ENet keeps
// its own socket and sends only to addresses, so each peer it reaches through the relay is a
// small forwarding socket on this machine's loopback: what ENet sends there goes out through
// the relay, what the relay brings for that peer comes to ENet from there. Pumped by the link,
// before it services ENet and after it flushes, so a datagram waits for no frame.
#pragma once
#include <cstdint>
#include <string>

#include "net/turn_client.h"

// The port a TURN server listens on unless told otherwise.
inline constexpr std::uint16_t kDefaultRelayPort = 3478;

// A TURN server and the long-term credentials it knows this player by.
struct RelayConfig {
    std::string host;  // name or address; empty: no relay
    std::uint16_t port;
    std::string user;
    std::string password;
};

// The relay this machine's online games use. Empty from program start; set by the start-up
// (the settings, then the command line) or arena-net; read when a link opens.
extern RelayConfig relayConfig;

// Reads "turn:HOST" or "turn:HOST:PORT" into `config`'s host and port. False, leaving `config`
// as it was, for any other text.
bool readRelayAddress(const std::string& text, RelayConfig& config);

// The link opens and closes the relay, once it has started the network library.

// Starts allocating a relay for a host whose ENet listens on `localPort` of `localAddress`
// (null: the loopback); the relay then permits every allocation of the same server, the
// joiner's among them. False, with `error`, when the server's name does not resolve or no
// socket can be had.
bool openHostRelay(const char* localAddress, std::uint16_t localPort, std::string& error);

// Whether joining `hostName` goes through the relay: a relay is configured and `hostName` names
// the relay server's address, as a host's relay address does. Any other host (one on the local
// network, one with an open port) is joined straight.
bool relayCarries(const char* hostName);

// Starts allocating a relay for a joiner of the host at `hostName`:`port` (the host's relay
// address); `forwarderPort` is the loopback port ENet connects to instead. False, with `error`,
// as openHostRelay.
bool openJoinRelay(const char* hostName, std::uint16_t port, std::uint16_t& forwarderPort,
                   std::string& error);

// Moves every waiting datagram each way and keeps the allocation. Never waits.
void pumpRelay();

// How the relay stands, for the window and the tools.
struct RelayStatus {
    bool open;  // a relay was opened for this link
    TurnState state;
    StunAddress relayed;  // Ready: the address the other player joins
    std::string error;    // Failed: why
};
RelayStatus relayStatus();

// "203.0.113.5:49152".
std::string relayAddressText(const StunAddress& address);

// Gives the allocation back and closes the sockets. Safe without a relay.
void closeRelay();
