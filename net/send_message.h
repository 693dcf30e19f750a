// Sending one protocol message to a peer of the link.
#pragma once
#include <cstdint>

#include "net/link.h"
#include "net/protocol.h"

// Writes `message` in the protocol's bytes and queues it for `peer` on `channel`.
void sendMessage(std::int32_t peer, LinkChannel channel, const Message& message);
