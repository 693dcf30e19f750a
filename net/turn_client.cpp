// The TURN client's protocol.
#include "net/turn_client.h"

#include <cstring>
#include <random>

namespace {

// The first sending of a request waits this long for its answer, milliseconds; each sending
// after waits twice as long as the one before.
constexpr std::uint32_t kFirstWait = 250;
// A request unanswered this long after its first sending fails, milliseconds: a server that
// does not answer is said to be so before a joining game gives up on its host (4.5 s), which
// would only say that no game answered.
constexpr std::uint32_t kRequestDeadline = 4000;
// The allocation's lifetime asked for, seconds (the server's default, 10 minutes).
constexpr std::uint32_t kAllocationSeconds = 600;
// The permissions last 5 minutes and the channels 10: both are installed again well before.
constexpr std::uint32_t kPermissionRefresh = 4 * 60 * 1000;
constexpr std::uint32_t kChannelRefresh = 5 * 60 * 1000;
// The transport the allocation relays: UDP's protocol number, in the attribute's first byte.
constexpr std::uint32_t kTransportUdp = std::uint32_t{17} << 24;
// The error answers the client acts on.
constexpr std::int32_t kUnauthorized = 401;
constexpr std::int32_t kStaleNonce = 438;

// The transaction identities' source: seeded from the system once, used by this file only.
std::mt19937_64& identitySource() {
    static std::mt19937_64 source{std::random_device{}()};
    return source;
}

// When an allocation of `seconds` (the server's word) is refreshed: at half its life, and no
// later than half the life asked for, whatever the server says.
std::uint32_t refreshAfter(std::uint32_t seconds) {
    return (seconds < kAllocationSeconds ? seconds : kAllocationSeconds) * 1000 / 2;
}

bool due(std::uint32_t now, std::uint32_t at) {
    return static_cast<std::int32_t>(now - at) >= 0;
}

// `why` finishes a sentence about the server: " did not answer.".
void fail(TurnClient& client, const char* why) {
    if (client.state == TurnState::Failed) return;
    client.state = TurnState::Failed;
    client.error = "The relay server " + client.server + why;
    for (TurnTransaction& t : client.transactions) t.open = false;
}

const char* refusal(std::int32_t code) {
    switch (code) {
        case kUnauthorized:
            return " refused the user name or password.";
        case 403:
            return " does not allow this relay.";
        case 486:
            return " has no more relays for this user.";
        case 508:
            return " has no relay address free.";
        default:
            return " refused the relay.";
    }
}

// Writes `t`'s request afresh (a new identity, the current nonce and credentials) from its
// method and peer, and sends it.
void sendRequest(TurnClient& client, TurnTransaction& t, std::uint32_t now) {
    const std::uint64_t a = identitySource()();
    const std::uint32_t b = static_cast<std::uint32_t>(identitySource()());
    std::memcpy(t.id.bytes, &a, sizeof a);
    std::memcpy(t.id.bytes + sizeof a, &b, sizeof b);
    StunWriter& w = t.request;
    beginStun(w, t.method, StunClass::Request, t.id);
    switch (t.method) {
        case StunMethod::Allocate:
            addStunNumber(w, StunAttribute::RequestedTransport, kTransportUdp);
            addStunNumber(w, StunAttribute::Lifetime, kAllocationSeconds);
            break;
        case StunMethod::Refresh:
            addStunNumber(w, StunAttribute::Lifetime,
                          client.state == TurnState::Ready ? kAllocationSeconds : 0);
            break;
        case StunMethod::CreatePermission:
            for (std::int32_t i = 0; i < client.permittedCount; ++i) {
                addStunAddress(w, StunAttribute::XorPeerAddress, {client.permitted[i], 0});
            }
            break;
        case StunMethod::ChannelBind: {
            const TurnPeer& peer = client.peers[t.peer];
            addStunNumber(w, StunAttribute::ChannelNumber, std::uint32_t{peer.channel} << 16);
            addStunAddress(w, StunAttribute::XorPeerAddress, peer.address);
            break;
        }
        case StunMethod::Send:
        case StunMethod::Data:
            break;
    }
    if (client.authenticated) {
        addStunAttribute(w, StunAttribute::Username, client.user.data(), client.user.size());
        addStunAttribute(w, StunAttribute::Realm, client.realm, client.realmSize);
        addStunAttribute(w, StunAttribute::Nonce, client.nonce, client.nonceSize);
        sealStun(w, &client.key);
    } else {
        sealStun(w, nullptr);
    }
    t.open = !w.overflow;
    t.firstSent = now;
    t.interval = kFirstWait;
    t.nextSend = now + kFirstWait;
    if (t.open) client.toServer(w.bytes, w.size);
}

void request(TurnClient& client, StunMethod method, std::int32_t peer, std::uint32_t now) {
    for (TurnTransaction& t : client.transactions) {
        // One request of each kind at a time: a newer one replaces the older.
        if (t.open && t.method == method && t.peer == peer) {
            t.retriedNonce = false;
            sendRequest(client, t, now);
            return;
        }
    }
    for (TurnTransaction& t : client.transactions) {
        if (t.open) continue;
        t.method = method;
        t.peer = peer;
        t.retriedNonce = false;
        sendRequest(client, t, now);
        return;
    }
}

void keepNonce(TurnClient& client, const StunMessage& m) {
    std::memcpy(client.nonce, m.nonce, m.nonceSize);
    client.nonceSize = m.nonceSize;
}

// The first 401, with a realm and a nonce, or a 438 with a new nonce: the request is sent again
// with them, once each.
bool retryWithCredentials(TurnClient& client, TurnTransaction& t, const StunMessage& m,
                          std::uint32_t now) {
    if (m.nonce == nullptr) return false;
    if (m.errorCode == kUnauthorized && !client.authenticated && m.realm != nullptr) {
        std::memcpy(client.realm, m.realm, m.realmSize);
        client.realmSize = m.realmSize;
        stunLongTermKey(client.user.data(), client.user.size(), client.realm, client.realmSize,
                        client.password.data(), client.password.size(), client.key);
        client.authenticated = true;
    } else if (m.errorCode == kStaleNonce && client.authenticated && !t.retriedNonce) {
        t.retriedNonce = true;
    } else {
        return false;
    }
    keepNonce(client, m);
    sendRequest(client, t, now);
    return true;
}

void allocated(TurnClient& client, const StunMessage& m, std::uint32_t now) {
    if (!m.hasRelayed || !m.hasMapped) {
        fail(client, " answered without a relay address.");
        return;
    }
    client.state = TurnState::Ready;
    client.relayed = m.relayed;
    client.mapped = m.mapped;
    client.refreshAt = now + refreshAfter(m.hasLifetime ? m.lifetimeSeconds : kAllocationSeconds);
    client.permitAt = now + kPermissionRefresh;
}

void answered(TurnClient& client, TurnTransaction& t, const StunMessage& m, std::uint32_t now) {
    if (m.kind == StunClass::Error) {
        if (retryWithCredentials(client, t, m, now)) return;
        t.open = false;
        // A peer's channel the server refuses: that peer is forgotten, the relay goes on.
        if (t.method == StunMethod::ChannelBind && client.state == TurnState::Ready) {
            client.peers[t.peer] = {};
            return;
        }
        fail(client, refusal(m.errorCode));
        return;
    }
    t.open = false;
    switch (t.method) {
        case StunMethod::Allocate:
            allocated(client, m, now);
            break;
        case StunMethod::ChannelBind:
            client.peers[t.peer].bound = true;
            client.peers[t.peer].refreshAt = now + kChannelRefresh;
            break;
        case StunMethod::Refresh:
            if (m.hasLifetime) client.refreshAt = now + refreshAfter(m.lifetimeSeconds);
            break;
        case StunMethod::CreatePermission:
        case StunMethod::Send:
        case StunMethod::Data:
            break;
    }
}

TurnTransaction* transactionOf(TurnClient& client, const StunMessage& m) {
    for (TurnTransaction& t : client.transactions) {
        if (t.open && std::memcmp(t.id.bytes, m.transaction.bytes, sizeof t.id.bytes) == 0) {
            return &t;
        }
    }
    return nullptr;
}

std::int32_t peerOf(const TurnClient& client, const StunAddress& address) {
    for (std::int32_t i = 0; i < kTurnPeers; ++i) {
        if (client.peers[i].used && client.peers[i].address == address) return i;
    }
    return -1;
}

void deliver(TurnClient& client, std::int32_t peer, const std::uint8_t* bytes, std::size_t size) {
    if (peer < 0) return;
    client.toLocal(peer, bytes, size);
}

}  // namespace

void startTurn(TurnClient& client, const std::string& server, const std::string& user,
               const std::string& password, std::uint32_t now) {
    const auto toServer = client.toServer;
    const auto toLocal = client.toLocal;
    client = {};
    client.toServer = toServer;
    client.toLocal = toLocal;
    client.server = server;
    client.user = user;
    client.password = password;
    client.state = TurnState::Allocating;
    request(client, StunMethod::Allocate, -1, now);
}

void turnReceived(TurnClient& client, const std::uint8_t* bytes, std::size_t size,
                  std::uint32_t now) {
    if (client.state != TurnState::Allocating && client.state != TurnState::Ready) return;
    if (isChannelData(bytes, size)) {
        std::uint16_t channel = 0;
        const std::uint8_t* payload = nullptr;
        std::size_t payloadSize = 0;
        if (!readChannelData(bytes, size, channel, payload, payloadSize)) return;
        for (std::int32_t i = 0; i < kTurnPeers; ++i) {
            if (client.peers[i].used && client.peers[i].channel == channel) {
                deliver(client, i, payload, payloadSize);
            }
        }
        return;
    }
    StunMessage m;
    if (!readStunMessage(bytes, size, m)) return;
    if (m.kind == StunClass::Indication) {
        if (m.method != StunMethod::Data || client.state != TurnState::Ready || !m.hasPeer ||
            m.data == nullptr) {
            return;
        }
        const std::int32_t known = peerOf(client, m.peer);
        deliver(client, known >= 0 ? known : turnPeerSlot(client, m.peer, now), m.data, m.dataSize);
        return;
    }
    TurnTransaction* t = transactionOf(client, m);
    if (t == nullptr || m.method != t->method) return;
    // Once the credentials are in use, a success must carry their integrity: anyone on the
    // path could answer otherwise. An error may come without it (a 401 with a new realm).
    if (m.kind == StunClass::Success &&
        (!client.authenticated || !stunIntegrityHolds(bytes, m, client.key))) {
        return;
    }
    answered(client, *t, m, now);
}

void turnTick(TurnClient& client, std::uint32_t now) {
    if (client.state != TurnState::Allocating && client.state != TurnState::Ready) return;
    for (TurnTransaction& t : client.transactions) {
        if (!t.open) continue;
        if (now - t.firstSent >= kRequestDeadline) {
            const bool fatal = t.method != StunMethod::ChannelBind;
            t.open = false;
            if (fatal) {
                fail(client,
                     client.state == TurnState::Ready ? " stopped answering." : " did not answer.");
                return;
            }
            client.peers[t.peer] = {};
            continue;
        }
        if (!due(now, t.nextSend)) continue;
        client.toServer(t.request.bytes, t.request.size);
        t.interval *= 2;
        t.nextSend = now + t.interval;
    }
    if (client.state != TurnState::Ready) return;
    if (due(now, client.refreshAt)) {
        client.refreshAt = now + refreshAfter(kAllocationSeconds);
        request(client, StunMethod::Refresh, -1, now);
    }
    if (client.permittedCount > 0 && due(now, client.permitAt)) {
        client.permitAt = now + kPermissionRefresh;
        request(client, StunMethod::CreatePermission, -1, now);
    }
    for (std::int32_t i = 0; i < kTurnPeers; ++i) {
        TurnPeer& peer = client.peers[i];
        if (peer.used && peer.bound && due(now, peer.refreshAt)) {
            peer.refreshAt = now + kChannelRefresh;
            request(client, StunMethod::ChannelBind, i, now);
        }
    }
}

void turnPermit(TurnClient& client, std::uint32_t ip, std::uint32_t now) {
    if (client.state != TurnState::Ready) return;
    for (std::int32_t i = 0; i < client.permittedCount; ++i) {
        if (client.permitted[i] == ip) return;
    }
    if (client.permittedCount == kTurnPermissions) return;
    client.permitted[client.permittedCount++] = ip;
    client.permitAt = now + kPermissionRefresh;
    request(client, StunMethod::CreatePermission, -1, now);
}

std::int32_t turnPeerSlot(TurnClient& client, const StunAddress& address, std::uint32_t now) {
    if (client.state != TurnState::Ready) return -1;
    const std::int32_t known = peerOf(client, address);
    if (known >= 0) return known;
    for (std::int32_t i = 0; i < kTurnPeers; ++i) {
        TurnPeer& peer = client.peers[i];
        if (peer.used) continue;
        peer = {true, address, static_cast<std::uint16_t>(kFirstChannel + i), false, 0};
        request(client, StunMethod::ChannelBind, i, now);
        return i;
    }
    return -1;
}

void turnSend(TurnClient& client, std::int32_t peer, const std::uint8_t* payload,
              std::size_t size) {
    if (client.state != TurnState::Ready || peer < 0 || peer >= kTurnPeers ||
        !client.peers[peer].used) {
        return;
    }
    const TurnPeer& to = client.peers[peer];
    if (to.bound) {
        std::uint8_t framed[kMaxStunBytes];
        const std::size_t framedSize = writeChannelData(to.channel, payload, size, framed);
        if (framedSize > 0) client.toServer(framed, framedSize);
        return;
    }
    StunWriter w;
    StunTransaction id{};
    const std::uint64_t a = identitySource()();
    std::memcpy(id.bytes, &a, sizeof a);
    beginStun(w, StunMethod::Send, StunClass::Indication, id);
    addStunAddress(w, StunAttribute::XorPeerAddress, to.address);
    addStunAttribute(w, StunAttribute::Data, payload, size);
    sealStun(w, nullptr);
    if (!w.overflow) client.toServer(w.bytes, w.size);
}

void stopTurn(TurnClient& client) {
    if (client.state == TurnState::Ready) {
        client.state = TurnState::Idle;
        TurnTransaction t{};
        t.method = StunMethod::Refresh;
        t.peer = -1;
        sendRequest(client, t, 0);
    }
    const auto toServer = client.toServer;
    const auto toLocal = client.toLocal;
    client = {};
    client.toServer = toServer;
    client.toLocal = toLocal;
}
