// The program's message queue: a fixed ring of messages, oldest first.
#include "platform/messages.h"

#include <algorithm>
#include <iterator>

#include "platform/pass_state.h"

namespace {

// Far more than a pass ever sees; a flood beyond it is dropped rather than grown into.
constexpr int kQueueCapacity = 256;

platform::Message queue[kQueueCapacity];
int head = 0;  // index of the oldest message
int count = 0;

}  // namespace

namespace platform {

void postMessage(const Message& message) {
    if (count == kQueueCapacity) return;
    queue[(head + count) % kQueueCapacity] = message;
    ++count;
}

bool takeMessage(Message& message) {
    if (count == 0) return false;
    message = queue[head];
    head = (head + 1) % kQueueCapacity;
    --count;
    return true;
}

bool messagesWaiting() {
    return count > 0;
}

}  // namespace platform

namespace platform {

struct MessageQueuePart {
    Message queue[kQueueCapacity];
    int head;
    int count;
};

std::shared_ptr<const MessageQueuePart> saveMessageQueuePart() {
    auto part = std::make_shared<MessageQueuePart>();
    std::copy(std::begin(queue), std::end(queue), std::begin(part->queue));
    part->head = head;
    part->count = count;
    return part;
}

void restoreMessageQueuePart(const MessageQueuePart& part) {
    std::copy(std::begin(part.queue), std::end(part.queue), std::begin(queue));
    head = part.head;
    count = part.count;
}

}  // namespace platform
