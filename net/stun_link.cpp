// The STUN query over an ENet datagram socket of its own.
#include "net/stun_link.h"

#include <enet/enet.h>

#include <algorithm>
#include <random>

#include "net/stun_binding.h"

namespace {

// A lost request is sent again after this long, milliseconds.
constexpr std::int64_t kResendMilliseconds = 250;

}  // namespace

// Blocks the calling thread until an answer is accepted or the deadline passes. ENet has to be
// initialised before the call.
bool askStunServer(const std::string& host, std::uint16_t port,
                   std::chrono::steady_clock::time_point deadline, std::uint32_t& address,
                   std::uint16_t& mappedPort) {
    using Clock = std::chrono::steady_clock;
    ENetAddress server{};
    if (enet_address_set_host(&server, host.c_str()) != 0) return false;
    // The lookup fills in only the host; ENet takes the port in host byte order.
    server.port = port;
    const ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL) return false;
    std::uint8_t transaction[kStunTransactionBytes];
    std::random_device entropy;
    // Drawn once per call and kept for every resend, so a late answer to an earlier request still
    // matches.
    for (std::uint8_t& byte : transaction) byte = static_cast<std::uint8_t>(entropy());
    std::uint8_t request[kStunHeaderBytes];
    writeStunRequest(transaction, request);
    bool answered = false;
    // Due at once, so the first pass sends. With 600 ms to the deadline and no answer, requests go
    // out at about 0, 250 and 500 ms.
    Clock::time_point resendAt = Clock::now();
    while (!answered && Clock::now() < deadline) {
        if (Clock::now() >= resendAt) {
            ENetBuffer out{};
            out.data = request;
            out.dataLength = sizeof request;
            enet_socket_send(socket, &server, &out, 1);
            resendAt = Clock::now() + std::chrono::milliseconds(kResendMilliseconds);
        }
        const auto until = std::min(resendAt, deadline);
        // The moment may already have passed; a negative count cast to unsigned would become a
        // very long wait, so it is held at 0.
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
        if (enet_socket_wait(socket, &condition, static_cast<enet_uint32>(wait > 0 ? wait : 0)) !=
                0 ||
            (condition & ENET_SOCKET_WAIT_RECEIVE) == 0) {
            // After a timeout or a failed wait the loop decides again between resending and giving
            // up.
            continue;
        }
        // One byte beyond the longest answer, so an overlong datagram cannot be cut down to an
        // acceptable size: 549 bytes are refused by readStunAnswer.
        std::uint8_t answer[kLongestStunAnswer + 1];
        ENetBuffer in{};
        in.data = answer;
        in.dataLength = sizeof answer;
        ENetAddress from{};
        const int got = enet_socket_receive(socket, &from, &in, 1);
        // Only the server's own answer counts: anyone else's datagram is dropped.
        if (got > 0 && from.host == server.host && from.port == server.port) {
            // A refused answer leaves the loop running, and a proper one may still come before the
            // deadline.
            answered = readStunAnswer(answer, static_cast<std::size_t>(got), transaction, address,
                                      mappedPort);
        }
    }
    // The earlier returns all happen before the socket exists, so this is the one place that has
    // to release it.
    enet_socket_destroy(socket);
    return answered;
}
