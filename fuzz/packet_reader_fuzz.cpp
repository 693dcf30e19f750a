// Fuzz target: readMessage over any bytes, as a peer could send them. Besides the sanitizers'
// checks, a packet it accepts must be exactly the bytes its message writes back (the inputs' runs
// and numbers have one coding each), name no step past kLargestStep nor a clock report past
// kLargestAdvance (the session adds to them), and hold 1 to kMaxInputsPerPacket inputs a player
// can give.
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
    if (message.kind == MessageKind::Inputs) {
        if (message.inputCount < 1 || message.inputCount > kMaxInputsPerPacket) std::abort();
        for (std::int32_t i = 0; i < message.inputCount; ++i) {
            if (!validStepInput(message.inputs[i])) std::abort();
        }
    }
    if (message.kind == MessageKind::StateHash && message.step > kLargestStep) std::abort();
    return 0;
}
