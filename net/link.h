// The connection between the two machines, over ENet: channel 0 reliable and ordered for the
// control messages, channel 1 unsequenced for the inputs. With lan_link and relay_link, the only
// code that touches ENet.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/protocol.h"

// Connections a host holds at once, complete or still being made: its other player, and enough
// more that strangers cannot fill them faster than a connection attempt nobody completes expires
// (kHalfOpenMilliseconds in link.cpp): about 680 attempts a second. ENet ignores attempts beyond
// them.
inline constexpr std::int32_t kLinkPeers = 1024;

enum class LinkChannel : std::uint8_t { Control = 0, Inputs = 1 };

struct LinkEvent {
    enum class Kind { Connected, Disconnected, Received };
    Kind kind;
    std::int32_t peer;  // 0..kLinkPeers-1
    // Received only: the packet's true size and its first bytes (all of them when size is at
    // most kMaxMessageBytes; a longer packet is never a message).
    std::size_t size;
    std::uint8_t bytes[kMaxMessageBytes];
};

// Starts the network library, once a run. False, with `error` in the window's words, when it
// cannot.
bool startNetworking(std::string& error);

// Listens on `port` of `bindAddress` (null: every address of the machine). False, with `error`
// saying why in the window's words, when the port cannot be had.
bool openHostLink(const char* bindAddress, std::uint16_t port, std::string& error);

// Starts connecting to `hostName` (a name or an address) at `port`. False, with `error`, when
// the name does not resolve or no connection can be started.
bool openJoinLink(const char* hostName, std::uint16_t port, std::string& error);

// The next event that arrived, without waiting. False when there is none (or no link).
bool nextLinkEvent(LinkEvent& event);

// Queues one message's bytes to `peer` on `channel`; sent at the next flushLink.
void sendOnLink(std::int32_t peer, LinkChannel channel, const std::uint8_t* bytes,
                std::size_t size);

// Sends what is queued now.
void flushLink();

// Ends the connection to `peer` once what is queued to it has gone; a Disconnected follows.
void dropLinkPeer(std::int32_t peer);

// Keeps `peer` connected through a silence of up to `milliseconds`: ENet gives up on it only
// after that long without an acknowledgement.
void keepLinkPeerThrough(std::int32_t peer, std::uint32_t milliseconds);

// Forgets `peer` at once, telling it nothing: for a peer that sends garbage.
void cutLinkPeer(std::int32_t peer);

// Milliseconds on the link's clock, for deadlines; it wraps after 49 days, so only differences
// of two readings mean anything.
std::uint32_t linkMilliseconds();

// The round trip to `peer` as ENet measures it, milliseconds.
std::uint32_t linkRoundTrip(std::int32_t peer);

// Bytes sent and received on the link since it opened, ENet's headers included.
struct LinkTraffic {
    std::uint64_t sent;
    std::uint64_t received;
};
LinkTraffic linkTraffic();

// Why the link lost its way to the other machine when the relay failed (in the window's
// words); empty otherwise.
std::string linkFailure();

// Closes the link, telling connected peers. Safe without one.
void closeLink();
