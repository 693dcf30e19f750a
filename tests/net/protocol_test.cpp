// The messages' bytes: what is written reads back the same, and every malformed packet is
// refused whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "net/protocol.h"

namespace {

std::vector<std::uint8_t> bytesOf(const Message& m) {
    // Room for the fields out of range some cases write, which take more bytes than any valid
    // one.
    std::uint8_t buffer[kMaxMessageBytes + 16];
    const std::size_t size = writeMessage(m, buffer);
    return {buffer, buffer + size};
}

Message inputsMessage(std::int32_t count) {
    Message m{};
    m.kind = MessageKind::Inputs;
    m.ack = 41;
    m.senderAhead = -3;
    m.firstStep = 40;
    m.inputCount = count;
    m.sequence = 0xFFFE;
    for (std::int32_t i = 0; i < count; ++i) {
        m.inputs[i].command = {i % 2 == 0, i % 3 == 0, -3.5f * i, 0.25f, i % 5 == 0};
        m.inputs[i].pause = i == 1;
        // Every camera choice: each mode with the snap camera kept, turned off and turned on.
        constexpr std::uint8_t kSnap[] = {0, kCameraSnapChanged,
                                          kCameraSnapChanged | kCameraSnapOn};
        m.inputs[i].camera = static_cast<std::uint8_t>((i % 4) | kSnap[(i / 4) % 3]);
    }
    return m;
}

// The longest message: every step and report at its largest, every input its own run with both
// look inputs.
Message longestInputs() {
    Message m = inputsMessage(kMaxInputsPerPacket);
    m.ack = kLargestStep;
    m.firstStep = kLargestStep;
    m.senderAhead = kLargestAdvance;
    return m;
}

// Inputs in runs: three alike, one apart, then a look input of -0.0 beside +0.0 (different
// inputs to the camera's sums), a pause press and a camera choice within a run of turns.
Message runsMessage() {
    Message m{};
    m.kind = MessageKind::Inputs;
    m.ack = -1;
    m.senderAhead = kLargestAdvance;
    m.firstStep = 0;
    StepInput turn{};
    turn.command.turnLeft = true;
    StepInput look = turn;
    look.command.lookYaw = 2.5f;
    StepInput negativeZero{};
    negativeZero.command.lookPitch = -0.0f;
    StepInput paused = turn;
    paused.pause = true;
    StepInput camera = turn;
    camera.camera = kCameraSkyCam | kCameraSnapChanged;
    const StepInput sequence[] = {turn,         turn, turn,   look, StepInput{},
                                  negativeZero, turn, paused, turn, camera};
    for (const StepInput& input : sequence) m.inputs[m.inputCount++] = input;
    return m;
}

TEST(Protocol, EveryMessageReadsBackAsWritten) {
    Message hello{};
    hello.kind = MessageKind::Hello;
    hello.version = kProtocolVersion;
    hello.fingerprint = 0x0123456789ABCDEFull;
    Message settings{};
    settings.kind = MessageKind::Settings;
    settings.pointsToWin = 10;
    settings.darkness = true;
    Message refusal{};
    refusal.kind = MessageKind::Refusal;
    refusal.refusal = RefusalReason::Full;
    Message hash{};
    hash.kind = MessageKind::StateHash;
    hash.step = 1199;
    hash.hash = 0xFEDCBA9876543210ull;
    Message quit{};
    quit.kind = MessageKind::Quit;
    // The largest steps and clock reports a packet may name.
    Message lastHash = hash;
    lastHash.step = kLargestStep;
    Message behind = inputsMessage(kMaxInputsPerPacket);
    behind.senderAhead = -kLargestAdvance;
    Message allAlike = inputsMessage(1);
    std::fill(allAlike.inputs, allAlike.inputs + kMaxInputsPerPacket, allAlike.inputs[0]);
    allAlike.inputCount = kMaxInputsPerPacket;
    for (const Message& m : {hello, settings, refusal, hash, quit, inputsMessage(1),
                             inputsMessage(kMaxInputsPerPacket), lastHash, longestInputs(), behind,
                             allAlike, runsMessage()}) {
        SCOPED_TRACE(static_cast<int>(m.kind));
        const std::vector<std::uint8_t> bytes = bytesOf(m);
        ASSERT_LE(bytes.size(), kMaxMessageBytes);
        Message read{};
        ASSERT_TRUE(readMessage(bytes.data(), bytes.size(), read));
        EXPECT_EQ(bytesOf(read), bytes);
        if (m.kind != MessageKind::Inputs) continue;
        EXPECT_EQ(read.ack, m.ack);
        EXPECT_EQ(read.senderAhead, m.senderAhead);
        EXPECT_EQ(read.firstStep, m.firstStep);
        EXPECT_EQ(read.sequence, m.sequence);
        ASSERT_EQ(read.inputCount, m.inputCount);
        for (std::int32_t i = 0; i < m.inputCount; ++i) {
            EXPECT_TRUE(sameInput(read.inputs[i], m.inputs[i])) << "input " << i;
        }
    }
}

TEST(Protocol, TheLongestMessageFillsTheBufferExactly) {
    EXPECT_EQ(bytesOf(longestInputs()).size(), kMaxMessageBytes);
}

// Equal inputs cost one run: a packet of idle steps, the common case, is a few bytes whatever
// their number, and each input that differs adds only what it has.
TEST(Protocol, RunsOfEqualInputsAreWrittenOnce) {
    Message idle = inputsMessage(0);
    idle.inputCount = kMaxInputsPerPacket;
    const std::size_t idleBytes = bytesOf(idle).size();
    EXPECT_LE(idleBytes, 8u);
    Message oneLook = idle;
    oneLook.inputs[kMaxInputsPerPacket / 2].command.lookYaw = 1.0f;
    // The look's run (header, flags, the yaw) and the idle run after it.
    EXPECT_EQ(bytesOf(oneLook).size(), idleBytes + 6 + 2);
}

// A change to a valid packet that makes it malformed.
struct Damage {
    const char* what;
    std::vector<std::uint8_t> (*apply)(std::vector<std::uint8_t>);
};

// Offsets in inputsMessage(3)'s packet: kind, ack (one byte), clock report (one byte), first step
// (one byte), the packet's number (two bytes), then the first run: its header, flags and both look
// inputs.
constexpr std::size_t kAckAt = 1;
constexpr std::size_t kRunHeaderAt = 6;
constexpr std::size_t kRunFlagsAt = 7;
constexpr std::size_t kRunYawAt = 8;
constexpr std::size_t kRunBytes = 10;

std::vector<std::uint8_t> withFloat(std::vector<std::uint8_t> b, float value) {
    std::memcpy(&b[kRunYawAt], &value, sizeof value);
    return b;
}

// inputsMessage(3)'s packet with `change` made to the message before it is written.
std::vector<std::uint8_t> writtenWith(void (*change)(Message&)) {
    Message m = inputsMessage(3);
    change(m);
    return bytesOf(m);
}

const Damage kDamages[] = {
    {"empty", [](std::vector<std::uint8_t>) { return std::vector<std::uint8_t>{}; }},
    {"cut short",
     [](std::vector<std::uint8_t> b) {
         b.pop_back();
         return b;
     }},
    {"a byte too many",
     [](std::vector<std::uint8_t> b) {
         b.push_back(0);
         return b;
     }},
    {"oversized",
     [](std::vector<std::uint8_t> b) {
         b.resize(4096, 0);
         return b;
     }},
    {"unknown kind",
     [](std::vector<std::uint8_t> b) {
         b[0] = 99;
         return b;
     }},
    {"no inputs",
     [](std::vector<std::uint8_t> b) {
         b.resize(kRunHeaderAt);
         return b;
     }},
    {"a run header's unused bit",
     [](std::vector<std::uint8_t> b) {
         b[kRunHeaderAt] |= 0x80;
         return b;
     }},
    {"more inputs than a packet holds",
     [](std::vector<std::uint8_t> b) {
         b[kRunHeaderAt] |= 0x1F;
         return b;
     }},
    {"two runs of equal inputs",
     [](std::vector<std::uint8_t> b) {
         b.resize(kRunHeaderAt + kRunBytes);
         b.insert(b.end(), b.begin() + kRunHeaderAt, b.end());
         return b;
     }},
    {"a look input of +0.0 written out",
     [](std::vector<std::uint8_t> b) { return withFloat(b, 0.0f); }},
    {"snap camera set without its changed bit",
     [](std::vector<std::uint8_t> b) {
         b[kRunFlagsAt] = (b[kRunFlagsAt] & 0x0F) | 0x80;
         return b;
     }},
    {"a number written longer than it needs",
     [](std::vector<std::uint8_t> b) {
         b[kAckAt] |= 0x80;
         b.insert(b.begin() + kAckAt + 1, 0);
         return b;
     }},
    {"a number of more than nine bytes",
     [](std::vector<std::uint8_t> b) {
         b.insert(b.begin() + kAckAt, 9, 0xFF);
         return b;
     }},
    {"first step past the largest",
     [](std::vector<std::uint8_t>) {
         return writtenWith([](Message& m) { m.firstStep = kLargestStep + 1; });
     }},
    {"first step whose last input's step overflows",
     [](std::vector<std::uint8_t>) {
         return writtenWith(
             [](Message& m) { m.firstStep = std::numeric_limits<std::int64_t>::max() - 3; });
     }},
    {"acknowledgement before the first step",
     [](std::vector<std::uint8_t>) { return writtenWith([](Message& m) { m.ack = -2; }); }},
    {"acknowledgement past the largest step",
     [](std::vector<std::uint8_t>) {
         return writtenWith([](Message& m) { m.ack = kLargestStep + 1; });
     }},
    {"sender further behind than the largest advance",
     [](std::vector<std::uint8_t>) {
         return writtenWith([](Message& m) { m.senderAhead = -kLargestAdvance - 1; });
     }},
    {"sender further ahead than the largest advance",
     [](std::vector<std::uint8_t>) {
         return writtenWith([](Message& m) { m.senderAhead = kLargestAdvance + 1; });
     }},
    {"look input not a number",
     [](std::vector<std::uint8_t> b) { return withFloat(b, std::nanf("")); }},
    {"infinite look input",
     [](std::vector<std::uint8_t> b) {
         return withFloat(b, std::numeric_limits<float>::infinity());
     }},
    {"huge look input", [](std::vector<std::uint8_t> b) { return withFloat(b, 3.0e7f); }},
};

TEST(Protocol, MalformedInputPacketsAreRefused) {
    const std::vector<std::uint8_t> valid = bytesOf(inputsMessage(3));
    Message read{};
    ASSERT_TRUE(readMessage(valid.data(), valid.size(), read));
    // The fixture's layout, as the damages take it: three runs of both look inputs.
    ASSERT_EQ(valid.size(), kRunHeaderAt + 3 * kRunBytes);
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        const std::vector<std::uint8_t> bad = damage.apply(valid);
        EXPECT_FALSE(readMessage(bad.data(), bad.size(), read));
    }
}

// A state hash of `step` with a zero hash.
std::vector<std::uint8_t> stateHashOf(std::int64_t step) {
    Message m{};
    m.kind = MessageKind::StateHash;
    m.step = step;
    return bytesOf(m);
}

TEST(Protocol, ControlMessagesWithValuesOutOfRangeAreRefused) {
    const std::vector<std::vector<std::uint8_t>> bad = {
        stateHashOf(-1),
        stateHashOf(kLargestStep + 1),
        stateHashOf(std::numeric_limits<std::int64_t>::max()),
        {static_cast<std::uint8_t>(MessageKind::Settings), 4, 0},  // 4 points: not a choice
        {static_cast<std::uint8_t>(MessageKind::Settings), 5, 2},  // darkness neither off nor on
        {static_cast<std::uint8_t>(MessageKind::Refusal), 0},      // no such reason
        {static_cast<std::uint8_t>(MessageKind::Refusal), 4},
        {static_cast<std::uint8_t>(MessageKind::Quit), 0},         // a quit carries nothing
        {static_cast<std::uint8_t>(MessageKind::Hello), 1, 0, 0},  // fingerprint cut off
    };
    Message read{};
    for (const std::vector<std::uint8_t>& packet : bad) {
        EXPECT_FALSE(readMessage(packet.data(), packet.size(), read)) << int(packet[0]);
    }
    EXPECT_FALSE(readMessage(nullptr, 3, read));
}

}  // namespace
