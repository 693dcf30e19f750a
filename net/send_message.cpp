// Sending one protocol message to a peer of the link.
#include "net/send_message.h"

void sendMessage(std::int32_t peer, LinkChannel channel, const Message& message) {
    std::uint8_t bytes[kMaxMessageBytes];
    sendOnLink(peer, channel, bytes, writeMessage(message, bytes));
}
