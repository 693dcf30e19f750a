// A TURN client over UDP: an allocation on a relay server with long-term credentials, its
// refreshes, permissions, channels bound to the peers and their datagrams both ways. Only the
// protocol: the datagrams go out through the two sinks it is given and come in through
// turnReceived, so it runs the same over a socket and in the tests.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/stun_message.h"

// Peers one allocation relays to at once: the other player and the callers a host greets.
inline constexpr std::int32_t kTurnPeers = 8;

// Requests in flight at once: the allocation's, a permission's and a channel's for each peer.
inline constexpr std::int32_t kTurnTransactions = 2 + kTurnPeers;

// IP addresses permitted at once.
inline constexpr std::int32_t kTurnPermissions = kTurnPeers + 1;

enum class TurnState { Idle, Allocating, Ready, Failed };

struct TurnPeer {
    bool used;
    StunAddress address;
    std::uint16_t channel;
    bool bound;               // the server confirmed the channel: datagrams go as ChannelData
    std::uint32_t refreshAt;  // milliseconds: the channel is bound again then
};

struct TurnTransaction {
    bool open;
    StunTransaction id;
    StunMethod method;
    std::int32_t peer;        // ChannelBind's peer, -1 for the others
    bool retriedNonce;        // sent again once for a stale nonce
    std::uint32_t firstSent;  // milliseconds
    std::uint32_t nextSend;   // milliseconds: sent again then
    std::uint32_t interval;   // milliseconds until the next sending, doubled each time
    StunWriter request;
};

struct TurnClient {
    TurnState state;
    std::string server;  // the server's name and port, as the messages name it
    std::string user;
    std::string password;
    std::string error;  // Failed: why, in the window's words
    std::uint8_t realm[kMaxStunText];
    std::size_t realmSize;
    std::uint8_t nonce[kMaxStunText];
    std::size_t nonceSize;
    bool authenticated;  // realm and nonce known, key made: requests carry the credentials
    std::uint8_t key[16];
    StunAddress relayed;      // the allocation's address, Ready only
    StunAddress mapped;       // this machine as the server sees it, Ready only
    std::uint32_t refreshAt;  // milliseconds: the allocation is refreshed then
    std::uint32_t permitAt;   // milliseconds: the permissions are installed again then
    std::uint32_t permitted[kTurnPermissions];
    std::int32_t permittedCount;
    TurnPeer peers[kTurnPeers];
    TurnTransaction transactions[kTurnTransactions];
    // Where datagrams go: to the server, and a peer's payloads to the local side.
    void (*toServer)(const std::uint8_t* bytes, std::size_t size);
    void (*toLocal)(std::int32_t peer, const std::uint8_t* bytes, std::size_t size);
};

// Starts allocating a relay on `server` (its name and port, for the messages) with `user` and
// `password` at `now` (milliseconds; any clock whose differences count milliseconds). The sinks
// must be set.
void startTurn(TurnClient& client, const std::string& server, const std::string& user,
               const std::string& password, std::uint32_t now);

// Takes in one datagram the server sent. Malformed, unexpected or forged ones are dropped.
void turnReceived(TurnClient& client, const std::uint8_t* bytes, std::size_t size,
                  std::uint32_t now);

// Sends again what went unanswered, fails a request unanswered past its deadline, refreshes
// the allocation, the permissions and the channels when due. Called every few milliseconds.
void turnTick(TurnClient& client, std::uint32_t now);

// Lets the peers at `ip` send to the allocation. Ready only.
void turnPermit(TurnClient& client, std::uint32_t ip, std::uint32_t now);

// The peer slot of `address`, made (and its channel bound) if new; -1 when every slot is taken
// or the client is not Ready.
std::int32_t turnPeerSlot(TurnClient& client, const StunAddress& address, std::uint32_t now);

// Sends `payload` to peer `peer` through the relay: as ChannelData once its channel is bound,
// as a Send indication before.
void turnSend(TurnClient& client, std::int32_t peer, const std::uint8_t* payload, std::size_t size);

// Gives the allocation back (a Refresh of lifetime 0, sent once) and forgets everything.
void stopTurn(TurnClient& client);
