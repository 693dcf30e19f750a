// Fuzz target: readMessage over any bytes, as a peer could send them. Besides the sanitizers'
// checks, a packet it accepts must be exactly the bytes its message writes back.
#include <cstdlib>
#include <cstring>

#include "net/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Message message;
    if (!readMessage(data, size, message)) return 0;
    std::uint8_t written[kMaxMessageBytes];
    const std::size_t length = writeMessage(message, written);
    if (length != size || std::memcmp(written, data, size) != 0) std::abort();
    return 0;
}
