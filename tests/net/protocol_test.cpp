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

// A watched-inputs message of `count` runs from `firstStep`, each of its runs with other looks:
// none, some, all four, a -0.0.
Message watchedMessage(std::int32_t count, std::int64_t firstStep = 7) {
    Message m{};
    m.kind = MessageKind::WatchedInputs;
    m.firstStep = firstStep;
    m.runCount = count;
    for (std::int32_t i = 0; i < count; ++i) {
        WatchedRun& run = m.runs[i];
        run.repeat = i == 0 ? kMaxWatchedRepeat : i;
        run.inputs[0].command = {i % 2 == 0, false, i % 3 == 0 ? 0.0f : -1.5f * i, 0.0f, true};
        run.inputs[1].command = {false, i % 2 == 1, i % 4 == 1 ? -0.0f : 2.0f, 0.5f * i, false};
        run.inputs[1].pause = i == 2;
        run.inputs[1].camera = static_cast<std::uint8_t>(kCameraSkyCam | kCameraSnapChanged);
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
    hello.role = JoinRole::Player;
    Message watcherHello = hello;
    watcherHello.role = JoinRole::Watcher;
    Message settings{};
    settings.kind = MessageKind::Settings;
    settings.pointsToWin = 10;
    settings.darkness = true;
    Message watching = settings;
    watching.watching = true;
    Message watchAck{};
    watchAck.kind = MessageKind::WatchAck;
    watchAck.step = kLargestStep;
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
    for (const Message& m :
         {hello, watcherHello, settings, watching, refusal, hash, quit, watchAck, inputsMessage(1),
          inputsMessage(kMaxInputsPerPacket), lastHash, longestInputs(), behind, allAlike,
          runsMessage(), watchedMessage(1), watchedMessage(kMaxWatchedRuns, kLargestStep)}) {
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

// A watched run carries the looks a player gave and no others, bit for bit: a still mouse's
// +0.0 costs nothing, a -0.0 is a look given and keeps its sign.
TEST(Protocol, AWatchedRunCarriesTheLooksGivenBitForBit) {
    Message still = watchedMessage(1);
    still.runs[0].inputs[0].command.lookYaw = 0.0f;
    still.runs[0].inputs[1].command.lookYaw = 0.0f;
    still.runs[0].inputs[1].command.lookPitch = 0.0f;
    // Kind, first step, count; repeat, looks, two flag bytes.
    EXPECT_EQ(bytesOf(still).size(), 1u + 8 + 1 + 4);
    Message signed0 = still;
    signed0.runs[0].inputs[1].command.lookPitch = -0.0f;
    const std::vector<std::uint8_t> bytes = bytesOf(signed0);
    EXPECT_EQ(bytes.size(), 1u + 8 + 1 + 4 + 4);
    Message read{};
    ASSERT_TRUE(readMessage(bytes.data(), bytes.size(), read));
    EXPECT_TRUE(std::signbit(read.runs[0].inputs[1].command.lookPitch));
    EXPECT_TRUE(sameInput(read.runs[0].inputs[0], signed0.runs[0].inputs[0]));
    EXPECT_EQ(watchedSteps(read), kMaxWatchedRepeat);
}

// A look the run before gave is kept at no cost: a stick held still while the other player
// moves. Given again, it would be a second spelling of the message: refused.
TEST(Protocol, AWatchedRunKeepsALookOfTheRunBeforeAndSpellsItOnce) {
    Message held{};
    held.kind = MessageKind::WatchedInputs;
    held.runCount = 3;
    for (std::int32_t i = 0; i < held.runCount; ++i) {
        held.runs[i].repeat = 1;
        held.runs[i].inputs[0].command.lookYaw = 0.75f;
        held.runs[i].inputs[1].command.turnLeft = i % 2 == 0;
    }
    const std::vector<std::uint8_t> bytes = bytesOf(held);
    // Kind, first step, count; each run's repeat, looks, flags; the yaw given once.
    EXPECT_EQ(bytes.size(), 1u + 8 + 1 + 3 * 4 + 4);
    Message read{};
    ASSERT_TRUE(readMessage(bytes.data(), bytes.size(), read));
    for (std::int32_t i = 0; i < held.runCount; ++i) {
        EXPECT_TRUE(sameInput(read.runs[i].inputs[0], held.runs[i].inputs[0])) << i;
        EXPECT_TRUE(sameInput(read.runs[i].inputs[1], held.runs[i].inputs[1])) << i;
    }
    // The second run gives the very yaw the first gave, instead of keeping it.
    std::vector<std::uint8_t> twice(bytes.begin(), bytes.begin() + 1 + 8 + 1 + 4 + 4);
    const std::vector<std::uint8_t> second = {1, 0x01, 0, 0};
    twice.insert(twice.end(), second.begin(), second.end());
    twice.insert(twice.end(), bytes.begin() + 1 + 8 + 1 + 4, bytes.begin() + 1 + 8 + 1 + 4 + 4);
    twice[9] = 2;
    EXPECT_FALSE(readMessage(twice.data(), twice.size(), read));
    // Player 1's pitch kept in the second run where the first left it out. The first run gives
    // one look: the second starts 8 bytes after it, its looks byte one further.
    std::vector<std::uint8_t> keptNothing = bytesOf(watchedMessage(2));
    ASSERT_EQ(keptNothing[18], 1);
    ASSERT_EQ(keptNothing[19] & 0x22, 0);
    keptNothing[19] |= 0x20;
    EXPECT_FALSE(readMessage(keptNothing.data(), keptNothing.size(), read));
}

TEST(Protocol, MalformedWatchedInputsAreRefused) {
    // Offsets: kind, first step (8), count, then the first run's repeat and look bits.
    constexpr std::size_t kRunCountAt = 9;
    constexpr std::size_t kRepeatAt = 10;
    constexpr std::size_t kLooksAt = 11;
    const std::vector<std::uint8_t> valid = bytesOf(watchedMessage(3));
    Message read{};
    ASSERT_TRUE(readMessage(valid.data(), valid.size(), read));
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    const Case cases[] = {
        {"no runs", kRunCountAt, 0},
        {"more runs than one message carries", kRunCountAt, kMaxWatchedRuns + 1},
        {"more runs than the bytes", kRunCountAt, 4},
        {"a run of no steps", kRepeatAt, 0},
        {"a look kept in a message's first run", kLooksAt, 0x10},
        {"a look given and kept at once", kLooksAt, 0x11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bad = valid;
        bad[c.at] = c.value;
        EXPECT_FALSE(readMessage(bad.data(), bad.size(), read));
    }
    // A look given as +0.0 would spell a run a second way: refused. Player 2's pitch is the last
    // look written.
    Message lastLook = watchedMessage(1);
    lastLook.runs[0].inputs[1].command.lookPitch = 1.0f;
    std::vector<std::uint8_t> givenZero = bytesOf(lastLook);
    std::fill(givenZero.end() - 4, givenZero.end(), std::uint8_t{0});
    EXPECT_FALSE(readMessage(givenZero.data(), givenZero.size(), read));
    const std::vector<std::uint8_t> pastLargest = bytesOf(watchedMessage(1, kLargestStep + 1));
    EXPECT_FALSE(readMessage(pastLargest.data(), pastLargest.size(), read));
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
    // Takes the packet by value, so each case damages its own copy of the valid one. A plain
    // function pointer is enough because the lambdas capture nothing.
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
        {static_cast<std::uint8_t>(MessageKind::Settings), 4, 0, 0},  // 4 points: not a choice
        {static_cast<std::uint8_t>(MessageKind::Settings), 5, 2, 0},  // darkness neither off nor on
        {static_cast<std::uint8_t>(MessageKind::Settings), 5, 0,
         2},                                                       // neither playing nor watching
        {static_cast<std::uint8_t>(MessageKind::Settings), 5, 0},  // the old settings' bytes
        {static_cast<std::uint8_t>(MessageKind::WatchAck), 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
         0xFF},                                                // step -2
        {static_cast<std::uint8_t>(MessageKind::Refusal), 0},  // no such reason
        {static_cast<std::uint8_t>(MessageKind::Refusal), 4},
        {static_cast<std::uint8_t>(MessageKind::Quit), 0},         // a quit carries nothing
        {static_cast<std::uint8_t>(MessageKind::Hello), 1, 0, 0},  // fingerprint cut off
        {static_cast<std::uint8_t>(MessageKind::Hello), 3, 0, 1, 2, 3, 4, 5, 6, 7, 8,
         0},  // no role
        {static_cast<std::uint8_t>(MessageKind::Hello), 3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 4},
    };
    Message read{};
    for (const std::vector<std::uint8_t>& packet : bad) {
        EXPECT_FALSE(readMessage(packet.data(), packet.size(), read)) << int(packet[0]);
    }
    EXPECT_FALSE(readMessage(nullptr, 3, read));
}

}  // namespace
