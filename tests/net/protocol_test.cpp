// The messages' bytes: what is written reads back the same, and every malformed packet is
// refused whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "net/protocol.h"

namespace {

std::vector<std::uint8_t> bytesOf(const Message& m) {
    std::uint8_t buffer[kMaxMessageBytes];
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
    // The largest steps a packet may name.
    Message lastHash = hash;
    lastHash.step = kLargestStep;
    Message lastInputs = inputsMessage(kMaxInputsPerPacket);
    lastInputs.ack = kLargestStep;
    lastInputs.firstStep = kLargestStep;
    for (const Message& m : {hello, settings, refusal, hash, quit, inputsMessage(1),
                             inputsMessage(kMaxInputsPerPacket), lastHash, lastInputs}) {
        SCOPED_TRACE(static_cast<int>(m.kind));
        const std::vector<std::uint8_t> bytes = bytesOf(m);
        ASSERT_LE(bytes.size(), kMaxMessageBytes);
        Message read{};
        ASSERT_TRUE(readMessage(bytes.data(), bytes.size(), read));
        EXPECT_EQ(bytesOf(read), bytes);
    }
}

TEST(Protocol, TheLongestMessageFillsTheBufferExactly) {
    EXPECT_EQ(bytesOf(inputsMessage(kMaxInputsPerPacket)).size(), kMaxMessageBytes);
}

// A change to a valid packet that makes it malformed.
struct Damage {
    const char* what;
    std::vector<std::uint8_t> (*apply)(std::vector<std::uint8_t>);
};

// Offsets in an Inputs packet: kind, ack (8), sender's lead (8), first step (8), count, packet
// number (2), then 9 bytes per input.
constexpr std::size_t kAckAt = 1;
constexpr std::size_t kSenderAheadAt = 9;
constexpr std::size_t kFirstStepAt = 17;
constexpr std::size_t kCountAt = 25;
constexpr std::size_t kFirstInputAt = 28;

std::vector<std::uint8_t> withFloat(std::vector<std::uint8_t> b, float value) {
    std::memcpy(&b[kFirstInputAt + 1], &value, sizeof value);
    return b;
}

// `b` with the little-endian 8-byte field at `at` set to `value`.
std::vector<std::uint8_t> withInt64(std::vector<std::uint8_t> b, std::size_t at,
                                    std::int64_t value) {
    for (std::size_t i = 0; i < 8; ++i) {
        b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
    }
    return b;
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
         b[kCountAt] = 0;
         return b;
     }},
    {"more inputs than the bytes",
     [](std::vector<std::uint8_t> b) {
         b[kCountAt] += 1;
         return b;
     }},
    {"too many inputs",
     [](std::vector<std::uint8_t> b) {
         b[kCountAt] = kMaxInputsPerPacket + 1;
         return b;
     }},
    {"snap camera set without its changed bit",
     [](std::vector<std::uint8_t> b) {
         b[kFirstInputAt] = (b[kFirstInputAt] & 0x0F) | 0x80;
         return b;
     }},
    {"negative first step",
     [](std::vector<std::uint8_t> b) { return withInt64(b, kFirstStepAt, -40); }},
    {"first step past the largest",
     [](std::vector<std::uint8_t> b) { return withInt64(b, kFirstStepAt, kLargestStep + 1); }},
    {"first step whose last input's step overflows",
     [](std::vector<std::uint8_t> b) {
         return withInt64(b, kFirstStepAt, std::numeric_limits<std::int64_t>::max() - 3);
     }},
    {"acknowledgement before the first step",
     [](std::vector<std::uint8_t> b) { return withInt64(b, kAckAt, -2); }},
    {"acknowledgement past the largest step",
     [](std::vector<std::uint8_t> b) { return withInt64(b, kAckAt, kLargestStep + 1); }},
    {"sender further behind than the largest advance",
     [](std::vector<std::uint8_t> b) {
         return withInt64(b, kSenderAheadAt, -kLargestAdvance - 1);
     }},
    {"sender further ahead than the largest advance",
     [](std::vector<std::uint8_t> b) { return withInt64(b, kSenderAheadAt, kLargestAdvance + 1); }},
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
