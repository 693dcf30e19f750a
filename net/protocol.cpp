// The messages' bytes.
#include "net/protocol.h"

#include <bit>
#include <cmath>

#include "net/packet_fields.h"

namespace {

// Bits of an input's flag byte; any other bit set makes the packet malformed.
constexpr std::uint8_t kTurnLeftBit = 1;
constexpr std::uint8_t kTurnRightBit = 2;
constexpr std::uint8_t kZoomBit = 4;
constexpr std::uint8_t kPauseBit = 8;
// The camera choice rides in the high four bits.
constexpr int kCameraShift = 4;
constexpr std::uint8_t kKnownInputBits =
    kTurnLeftBit | kTurnRightBit | kZoomBit | kPauseBit | (kCameraChoiceBits << kCameraShift);

// An Inputs message's run header: the run's length less one in the low five bits, and whether
// each look input follows (a look input left out is +0.0). The top bit is never set.
constexpr std::uint8_t kRunLengthBits = 0x1F;
constexpr std::uint8_t kRunYawBit = 0x20;
constexpr std::uint8_t kRunPitchBit = 0x40;
static_assert(kMaxInputsPerPacket <= kRunLengthBits + 1, "a run's length fits its header");

// The clock report, signed, as an unsigned number: 0, -1, 1, -2, 2... as 0, 1, 2, 3, 4...
std::uint64_t zigzag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}
std::int64_t unzigzag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// The points a match may be played to, as the menu offers them.
constexpr std::int32_t kPointChoices[] = {3, 5, 10};

// The float comes from raw packet bits, so it may be NaN or infinite; neither may reach the game
// state, where both machines must compute the same.
bool validLook(float value) {
    return std::isfinite(value) && std::fabs(value) <= kLargestLookInput;
}

// A snap setting is given with its "changed" bit or not at all.
bool validCamera(std::uint8_t camera) {
    return (camera & kCameraSnapOn) == 0 || (camera & kCameraSnapChanged) != 0;
}

bool validPoints(std::int32_t points) {
    for (std::int32_t choice : kPointChoices) {
        if (points == choice) return true;
    }
    return false;
}

// An input's flag byte into `input`; false when a bit no input has is set.
bool readFlags(std::uint8_t flags, StepInput& input) {
    input.command.turnLeft = (flags & kTurnLeftBit) != 0;
    input.command.turnRight = (flags & kTurnRightBit) != 0;
    input.command.zoom = (flags & kZoomBit) != 0;
    input.pause = (flags & kPauseBit) != 0;
    input.camera = static_cast<std::uint8_t>(flags >> kCameraShift);
    return (flags & ~kKnownInputBits) == 0;
}

std::uint8_t flagsOf(const StepInput& input) {
    const PlayerCommand& c = input.command;
    return static_cast<std::uint8_t>((c.turnLeft ? kTurnLeftBit : 0) |
                                     (c.turnRight ? kTurnRightBit : 0) | (c.zoom ? kZoomBit : 0) |
                                     (input.pause ? kPauseBit : 0) |
                                     ((input.camera & kCameraChoiceBits) << kCameraShift));
}

bool given(float look) {
    return std::bit_cast<std::uint32_t>(look) != 0;
}

// One run of equal inputs into `input`, its length into `length`. A look input that is there
// must not be +0.0: the writer leaves that out, and a packet reads only as it is written.
bool readRun(PacketReader& in, StepInput& input, std::int32_t& length) {
    const std::uint8_t header = in.byte();
    const std::uint8_t flags = in.byte();
    length = (header & kRunLengthBits) + 1;
    const bool yaw = (header & kRunYawBit) != 0;
    const bool pitch = (header & kRunPitchBit) != 0;
    input.command.lookYaw = yaw ? in.real() : 0.0f;
    input.command.lookPitch = pitch ? in.real() : 0.0f;
    return (header & ~(kRunLengthBits | kRunYawBit | kRunPitchBit)) == 0 &&
           readFlags(flags, input) && (!yaw || given(input.command.lookYaw)) &&
           (!pitch || given(input.command.lookPitch)) && validStepInput(input);
}

void writeRun(PacketWriter& out, const StepInput& input, std::int32_t length) {
    const bool yaw = given(input.command.lookYaw);
    const bool pitch = given(input.command.lookPitch);
    out.put(static_cast<std::uint8_t>((length - 1) | (yaw ? kRunYawBit : 0) |
                                      (pitch ? kRunPitchBit : 0)),
            1);
    out.put(flagsOf(input), 1);
    if (yaw) out.real(input.command.lookYaw);
    if (pitch) out.real(input.command.lookPitch);
}

// A watched run: its repeat, a byte saying how each of the four look inputs comes, both players'
// flag bytes, then the looks given. A look is left out (+0.0, the one a still mouse gives), kept
// from the message's run before (a stick held still while the other player moves), or given.
// Each look has one spelling only, so that a run reads back to its very bytes.
constexpr int kLookBitsPerPlayer = 2;
constexpr int kKeptShift = 4;  // the kept bits sit above the given ones

float& lookOf(StepInput& input, int which) {
    return which == 0 ? input.command.lookYaw : input.command.lookPitch;
}

std::uint32_t lookBits(const StepInput& input, int which) {
    return std::bit_cast<std::uint32_t>(which == 0 ? input.command.lookYaw
                                                   : input.command.lookPitch);
}

enum class LookCode { LeftOut, Kept, Given };

LookCode codeOf(std::uint8_t looks, int bit) {
    if (((looks >> (bit + kKeptShift)) & 1) != 0) return LookCode::Kept;
    return ((looks >> bit) & 1) != 0 ? LookCode::Given : LookCode::LeftOut;
}

bool readWatchedRun(PacketReader& in, WatchedRun& run, const WatchedRun* before) {
    run.repeat = in.byte();
    const std::uint8_t looks = in.byte();
    // Given and kept at once is no spelling at all.
    bool valid = run.repeat >= 1 && (looks & (looks >> kKeptShift)) == 0;
    for (StepInput& input : run.inputs) {
        input = {};
        valid = readFlags(in.byte(), input) && valid;
    }
    for (int player = 0; player < 2; ++player) {
        for (int which = 0; which < kLookBitsPerPlayer; ++which) {
            const int bit = player * kLookBitsPerPlayer + which;
            const std::uint32_t previous =
                before != nullptr ? lookBits(before->inputs[player], which) : 0;
            float& look = lookOf(run.inputs[player], which);
            switch (codeOf(looks, bit)) {
                case LookCode::LeftOut:
                    break;
                case LookCode::Kept:
                    // Only a look that was given can be kept.
                    valid = valid && previous != 0;
                    look = std::bit_cast<float>(previous);
                    break;
                case LookCode::Given:
                    look = in.real();
                    valid = valid && given(look) && lookBits(run.inputs[player], which) != previous;
                    break;
            }
        }
    }
    return valid && validStepInput(run.inputs[0]) && validStepInput(run.inputs[1]);
}

void writeWatchedRun(PacketWriter& out, const WatchedRun& run, const WatchedRun* before) {
    std::uint8_t looks = 0;
    for (int player = 0; player < 2; ++player) {
        for (int which = 0; which < kLookBitsPerPlayer; ++which) {
            const int bit = player * kLookBitsPerPlayer + which;
            const std::uint32_t value = lookBits(run.inputs[player], which);
            const std::uint32_t previous =
                before != nullptr ? lookBits(before->inputs[player], which) : 0;
            if (value == 0) continue;
            looks |= static_cast<std::uint8_t>(1 << (value == previous ? bit + kKeptShift : bit));
        }
    }
    out.put(static_cast<std::uint64_t>(run.repeat), 1);
    out.put(looks, 1);
    for (const StepInput& input : run.inputs) out.put(flagsOf(input), 1);
    for (int player = 0; player < 2; ++player) {
        for (int which = 0; which < kLookBitsPerPlayer; ++which) {
            if (codeOf(looks, player * kLookBitsPerPlayer + which) == LookCode::Given) {
                out.put(lookBits(run.inputs[player], which), 4);
            }
        }
    }
}

bool readWatchedInputs(PacketReader& in, Message& m) {
    m.firstStep = in.int64();
    m.runCount = in.byte();
    if (m.firstStep < 0 || m.firstStep > kLargestStep || m.runCount < 1 ||
        m.runCount > kMaxWatchedRuns) {
        return false;
    }
    for (std::int32_t i = 0; i < m.runCount; ++i) {
        if (!readWatchedRun(in, m.runs[i], i > 0 ? &m.runs[i - 1] : nullptr)) return false;
    }
    return true;
}

// The runs fill the packet to its end. Two runs in a row are never of equal inputs: the writer
// makes them one.
bool readInputs(PacketReader& in, Message& m) {
    m.ack = static_cast<std::int64_t>(in.varint()) - 1;
    m.senderAhead = unzigzag(in.varint());
    const std::uint64_t firstStep = in.varint();
    m.sequence = static_cast<std::uint16_t>(in.take(2));
    if (firstStep > static_cast<std::uint64_t>(kLargestStep) || m.ack > kLargestStep ||
        m.senderAhead < -kLargestAdvance || m.senderAhead > kLargestAdvance) {
        return false;
    }
    m.firstStep = static_cast<std::int64_t>(firstStep);
    m.inputCount = 0;
    while (!in.atEnd()) {
        StepInput input{};
        std::int32_t length = 0;
        if (!readRun(in, input, length) || m.inputCount + length > kMaxInputsPerPacket) {
            return false;
        }
        if (m.inputCount > 0 && sameInput(input, m.inputs[m.inputCount - 1])) return false;
        for (std::int32_t i = 0; i < length; ++i) m.inputs[m.inputCount++] = input;
    }
    return m.inputCount >= 1;
}

void writeInputs(PacketWriter& out, const Message& m) {
    out.varint(static_cast<std::uint64_t>(m.ack + 1));
    out.varint(zigzag(m.senderAhead));
    out.varint(static_cast<std::uint64_t>(m.firstStep));
    out.put(m.sequence, 2);
    std::int32_t start = 0;
    while (start < m.inputCount) {
        std::int32_t end = start + 1;
        while (end < m.inputCount && sameInput(m.inputs[end], m.inputs[start])) ++end;
        writeRun(out, m.inputs[start], end - start);
        start = end;
    }
}

}  // namespace

bool readMessage(const std::uint8_t* bytes, std::size_t size, Message& m) {
    if (bytes == nullptr || size == 0 || size > kMaxMessageBytes) return false;
    PacketReader in(bytes, size);
    m.kind = static_cast<MessageKind>(in.byte());
    bool valid = false;
    switch (m.kind) {
        case MessageKind::Hello: {
            m.version = static_cast<std::uint16_t>(in.take(2));
            m.fingerprint = in.take(8);
            const std::uint8_t role = in.byte();
            m.role = static_cast<JoinRole>(role);
            valid = role >= static_cast<std::uint8_t>(JoinRole::Player) &&
                    role <= static_cast<std::uint8_t>(JoinRole::Either);
            break;
        }
        case MessageKind::Settings: {
            m.pointsToWin = in.byte();
            const std::uint8_t darkness = in.byte();
            const std::uint8_t watching = in.byte();
            m.darkness = darkness == 1;
            m.watching = watching == 1;
            valid = validPoints(m.pointsToWin) && darkness <= 1 && watching <= 1;
            break;
        }
        case MessageKind::Refusal: {
            const std::uint8_t reason = in.byte();
            m.refusal = static_cast<RefusalReason>(reason);
            valid = reason >= static_cast<std::uint8_t>(RefusalReason::Version) &&
                    reason <= static_cast<std::uint8_t>(RefusalReason::Full);
            break;
        }
        case MessageKind::StateHash:
            m.step = in.int64();
            m.hash = in.take(8);
            valid = m.step >= 0 && m.step <= kLargestStep;
            break;
        case MessageKind::Quit:
            valid = true;
            break;
        case MessageKind::WatchAck:
            m.step = in.int64();
            valid = m.step >= -1 && m.step <= kLargestStep;
            break;
        case MessageKind::Inputs:
            valid = readInputs(in, m);
            break;
        case MessageKind::WatchedInputs:
            valid = readWatchedInputs(in, m);
            break;
    }
    return valid && in.whole();
}

std::size_t writeMessage(const Message& m, std::uint8_t* bytes) {
    PacketWriter out(bytes);
    out.put(static_cast<std::uint8_t>(m.kind), 1);
    switch (m.kind) {
        case MessageKind::Hello:
            out.put(m.version, 2);
            out.put(m.fingerprint, 8);
            out.put(static_cast<std::uint8_t>(m.role), 1);
            break;
        case MessageKind::Settings:
            out.put(static_cast<std::uint64_t>(m.pointsToWin), 1);
            out.put(m.darkness ? 1 : 0, 1);
            out.put(m.watching ? 1 : 0, 1);
            break;
        case MessageKind::Refusal:
            out.put(static_cast<std::uint8_t>(m.refusal), 1);
            break;
        case MessageKind::StateHash:
            out.put(static_cast<std::uint64_t>(m.step), 8);
            out.put(m.hash, 8);
            break;
        case MessageKind::Quit:
            break;
        case MessageKind::WatchAck:
            out.put(static_cast<std::uint64_t>(m.step), 8);
            break;
        case MessageKind::Inputs:
            writeInputs(out, m);
            break;
        case MessageKind::WatchedInputs:
            out.put(static_cast<std::uint64_t>(m.firstStep), 8);
            out.put(static_cast<std::uint64_t>(m.runCount), 1);
            for (std::int32_t i = 0; i < m.runCount; ++i) {
                writeWatchedRun(out, m.runs[i], i > 0 ? &m.runs[i - 1] : nullptr);
            }
            break;
    }
    return out.size();
}

std::int64_t watchedSteps(const Message& m) {
    std::int64_t steps = 0;
    for (std::int32_t i = 0; i < m.runCount; ++i) steps += m.runs[i].repeat;
    return steps;
}

bool validStepInput(const StepInput& input) {
    return (input.camera & ~kCameraChoiceBits) == 0 && validCamera(input.camera) &&
           validLook(input.command.lookYaw) && validLook(input.command.lookPitch);
}
