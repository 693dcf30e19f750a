// Fuzz target: readStunAnswer over any datagram, as anyone on the internet could send one to the
// host's STUN socket. Its transaction ID is taken from the datagram itself, so that answers to
// "our" request are reached at once; an answer taken must be of a length the header tells.
#include <cstdlib>
#include <cstring>

#include "net/stun_binding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t transaction[kStunTransactionBytes] = {};
    if (size >= kStunHeaderBytes) std::memcpy(transaction, data + 8, kStunTransactionBytes);
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    if (!readStunAnswer(data, size, transaction, address, port)) return 0;
    const std::size_t length = (std::size_t{data[2]} << 8) | data[3];
    if (size < kStunHeaderBytes || size > kLongestStunAnswer || length != size - kStunHeaderBytes) {
        std::abort();
    }
    return 0;
}
