// Fuzz target: readStunMessage and readChannelData over any datagram, as a relay server (or
// anyone who can reach the relay's socket) could send it, and a TURN client taking it in while
// it allocates and once it is ready. What the reader accepts must lie within the datagram.
#include <cstdlib>

#include "net/stun_message.h"
#include "net/turn_client.h"

namespace {

void sink(const std::uint8_t*, std::size_t) {}
void localSink(std::int32_t peer, const std::uint8_t*, std::size_t) {
    if (peer < 0 || peer >= kTurnPeers) std::abort();
}

bool within(const std::uint8_t* p, std::size_t n, const std::uint8_t* data, std::size_t size) {
    return p == nullptr || (p >= data && p + n <= data + size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StunMessage m;
    if (readStunMessage(data, size, m)) {
        if (!within(m.realm, m.realmSize, data, size) ||
            !within(m.nonce, m.nonceSize, data, size) || !within(m.data, m.dataSize, data, size) ||
            m.realmSize > kMaxStunText || m.nonceSize > kMaxStunText) {
            std::abort();
        }
        if (m.hasIntegrity && m.integrityAt + 24 > size) std::abort();
        const std::uint8_t key[16] = {};
        stunIntegrityHolds(data, m, key);
    }
    std::uint16_t channel = 0;
    const std::uint8_t* payload = nullptr;
    std::size_t payloadSize = 0;
    if (readChannelData(data, size, channel, payload, payloadSize) &&
        (!within(payload, payloadSize, data, size) || channel < kFirstChannel ||
         channel > kLastChannel)) {
        std::abort();
    }
    // A client allocating, and one ready with a peer bound, take the datagram in.
    static TurnClient client{};
    client.toServer = sink;
    client.toLocal = localSink;
    startTurn(client, "relay.test:3478", "arena", "word", 0);
    turnReceived(client, data, size, 1);
    client.state = TurnState::Ready;
    client.peers[0] = {true, {0x64400001, 49160}, kFirstChannel, true, 0};
    turnReceived(client, data, size, 2);
    turnTick(client, 3);
    return 0;
}
