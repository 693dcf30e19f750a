// What the platform carries from one pass to the next that the game's passes depend on: its
// part of a whole-program snapshot of a watched run.
#pragma once
#include <memory>

namespace platform {

// The platform's pass state: where a watched replay's playback stands (the window's platform),
// or the model devices' state (the scripted platform).
struct PassStatePart;

// A copy of it as it stands now.
std::shared_ptr<const PassStatePart> savePassStatePart();

// Makes `part` the state again. A watched replay's pace starts afresh from it.
void restorePassStatePart(const PassStatePart& part);

// The message queue as it stands: messages posted and not yet taken.
struct MessageQueuePart;
std::shared_ptr<const MessageQueuePart> saveMessageQueuePart();
void restoreMessageQueuePart(const MessageQueuePart& part);

}  // namespace platform
