// What the other player of a match can send.
#include "net/plausible_message.h"

#include "net/clock_sync.h"

// Holds the steps and clock report a message names against the inputs the rollback knows for each
// player, changing neither.
bool plausibleMessage(const Message& m, const RollbackSession& r, int localPlayer) {
    const std::int64_t ours = r.knownThrough[localPlayer];
    const std::int64_t theirs = r.knownThrough[1 - localPlayer];
    switch (m.kind) {
        case MessageKind::StateHash:
            return m.step <= ours;
        case MessageKind::Inputs:
            // The last step carried is what counts: firstStep 10 with inputCount 3 ends at 12.
            return m.ack <= ours && m.firstStep + m.inputCount - 1 <= theirs + kInputSlots &&
                   m.senderAhead >= kLeastReportedLead && m.senderAhead <= kMostReportedLead;
        default:
            return true;
    }
}
