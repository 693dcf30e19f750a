// Fuzz target: readMessage over any bytes, as a peer could send them. Besides the sanitizers'
// checks, a packet it accepts must be exactly the bytes its message writes back, and name no step
// past kLargestStep nor a clock report past kLargestAdvance: the session adds to them.
#include <cstdlib>
#include <cstring>

#include "net/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Message message;
    if (!readMessage(data, size, message)) return 0;
    std::uint8_t written[kMaxMessageBytes];
    const std::size_t length = writeMessage(message, written);
    if (length != size || std::memcmp(written, data, size) != 0) std::abort();
    if (message.kind == MessageKind::Inputs &&
        (message.ack > kLargestStep || message.firstStep > kLargestStep ||
         message.senderAhead < -kLargestAdvance || message.senderAhead > kLargestAdvance)) {
        std::abort();
    }
    if (message.kind == MessageKind::StateHash && message.step > kLargestStep) std::abort();
    return 0;
}
