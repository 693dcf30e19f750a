// What the other player of a match can send: well-formed messages whose steps or clock report no
// machine of the match can have are refused, and the limits themselves are taken.
#include <gtest/gtest.h>

#include "net/clock_sync.h"
#include "net/plausible_message.h"
#include "online_match.h"

namespace {

// This machine (player 2) has its own inputs through step kOurs and the host's through kTheirs.
constexpr int kLocalPlayer = 1;
// The two values differ on purpose: a check that used one player's count in place of the other's
// would give wrong answers in the table.
constexpr std::int64_t kOurs = 500;
constexpr std::int64_t kTheirs = 480;

// A message that is accepted as it stands: it acknowledges step 497 of our 500 and carries steps
// 481 through 484. A case changes one field of it, so a refusal can come only from that field.
Message inputsFromTheHost() {
    Message m{};
    m.kind = MessageKind::Inputs;
    m.ack = kOurs - 3;
    m.senderAhead = 2;
    m.firstStep = kTheirs + 1;
    // Four inputs end at firstStep + 3, hence the offsets in the table: a first step of 480 +
    // kInputSlots - 3 puts the last input at 480 + kInputSlots, which is taken, and - 2 puts it
    // one past, which is refused.
    m.inputCount = 4;
    return m;
}

// The hash itself stays zero, since the cases using this differ only in the step: 500 is taken,
// 501 refused.
Message stateHash(std::int64_t step) {
    Message m{};
    m.kind = MessageKind::StateHash;
    m.step = step;
    return m;
}

struct Case {
    const char* what;
    Message message;
    bool plausible;
};

// Takes the message by value, so a change stays within its own case. The lambdas must capture
// nothing, or they would not convert to this function pointer.
Message with(Message m, void (*change)(Message&)) {
    change(m);
    return m;
}

const Case kCases[] = {
    {"the host's next inputs", inputsFromTheHost(), true},
    {"an old repeat", with(inputsFromTheHost(), [](Message& m) { m.firstStep = 3; }), true},
    {"inputs as far ahead as its ring holds past what we have",
     with(inputsFromTheHost(), [](Message& m) { m.firstStep = kTheirs + kInputSlots - 3; }), true},
    {"inputs one further",
     with(inputsFromTheHost(), [](Message& m) { m.firstStep = kTheirs + kInputSlots - 2; }), false},
    {"inputs at the largest step a packet may name",
     with(inputsFromTheHost(), [](Message& m) { m.firstStep = kLargestStep; }), false},
    {"our last input acknowledged", with(inputsFromTheHost(), [](Message& m) { m.ack = kOurs; }),
     true},
    {"an input of ours not yet sent acknowledged",
     with(inputsFromTheHost(), [](Message& m) { m.ack = kOurs + 1; }), false},
    {"the window's depth ahead",
     with(inputsFromTheHost(), [](Message& m) { m.senderAhead = kMostReportedLead; }), true},
    {"beyond the window",
     with(inputsFromTheHost(), [](Message& m) { m.senderAhead = kMostReportedLead + 1; }), false},
    {"the ring's length behind",
     with(inputsFromTheHost(), [](Message& m) { m.senderAhead = kLeastReportedLead; }), true},
    {"further behind than the ring",
     with(inputsFromTheHost(), [](Message& m) { m.senderAhead = kLeastReportedLead - 1; }), false},
    {"further behind than any rollback, within the packet's range",
     with(inputsFromTheHost(), [](Message& m) { m.senderAhead = -kLargestAdvance; }), false},
    {"the hash of our last input's step", stateHash(kOurs), true},
    {"the hash of a step whose input we have not sent", stateHash(kOurs + 1), false},
    {"a hello", with(Message{}, [](Message& m) { m.kind = MessageKind::Hello; }), true},
};

TEST(PlausibleMessage, StepsAndClockReportsBeyondTheMatchAreRefused) {
    auto session = newSession();
    // Step 490 lies between the host's last known input, 480, and our own, 500.
    session->nextStep = kTheirs + 10;
    session->knownThrough[kLocalPlayer] = kOurs;
    // With two players, 1 - kLocalPlayer is the other's index, here 0 for the host.
    session->knownThrough[1 - kLocalPlayer] = kTheirs;
    for (const Case& c : kCases) {
        EXPECT_EQ(plausibleMessage(c.message, *session, kLocalPlayer), c.plausible) << c.what;
    }
}

}  // namespace
