// The messages' bytes.
#include "net/protocol.h"

#include <bit>
#include <cmath>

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

// The points a match may be played to, as the menu offers them.
constexpr std::int32_t kPointChoices[] = {3, 5, 10};

// Fixed-size little-endian fields out of a packet; a read past the end fails the whole packet.
class Reader {
   public:
    Reader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    std::uint64_t take(std::size_t width) {
        if (size_ - at_ < width) {
            failed_ = true;
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{bytes_[at_ + i]} << (8 * i);
        at_ += width;
        return value;
    }
    std::uint8_t byte() { return static_cast<std::uint8_t>(take(1)); }
    std::int64_t int64() { return static_cast<std::int64_t>(take(8)); }
    float real() { return std::bit_cast<float>(static_cast<std::uint32_t>(take(4))); }
    // Every byte read and none left over.
    bool whole() const { return !failed_ && at_ == size_; }

   private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

class Writer {
   public:
    explicit Writer(std::uint8_t* bytes) : bytes_(bytes) {}
    void put(std::uint64_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i)
            bytes_[at_++] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    void real(float value) { put(std::bit_cast<std::uint32_t>(value), 4); }
    std::size_t size() const { return at_; }

   private:
    std::uint8_t* bytes_;
    std::size_t at_ = 0;
};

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

bool readInput(Reader& in, StepInput& input) {
    const std::uint8_t flags = in.byte();
    input.command.lookYaw = in.real();
    input.command.lookPitch = in.real();
    return readFlags(flags, input) && validStepInput(input);
}

void writeInput(Writer& out, const StepInput& input) {
    out.put(flagsOf(input), 1);
    out.real(input.command.lookYaw);
    out.real(input.command.lookPitch);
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

bool readRun(Reader& in, WatchedRun& run, const WatchedRun* before) {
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
                    valid = valid && lookBits(run.inputs[player], which) != 0 &&
                            lookBits(run.inputs[player], which) != previous;
                    break;
            }
        }
    }
    return valid && validStepInput(run.inputs[0]) && validStepInput(run.inputs[1]);
}

void writeRun(Writer& out, const WatchedRun& run, const WatchedRun* before) {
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

bool readWatchedInputs(Reader& in, Message& m) {
    m.firstStep = in.int64();
    m.runCount = in.byte();
    if (m.firstStep < 0 || m.firstStep > kLargestStep || m.runCount < 1 ||
        m.runCount > kMaxWatchedRuns) {
        return false;
    }
    for (std::int32_t i = 0; i < m.runCount; ++i) {
        if (!readRun(in, m.runs[i], i > 0 ? &m.runs[i - 1] : nullptr)) return false;
    }
    return true;
}

bool readInputs(Reader& in, Message& m) {
    m.ack = in.int64();
    m.senderAhead = in.int64();
    m.firstStep = in.int64();
    m.inputCount = in.byte();
    m.sequence = static_cast<std::uint16_t>(in.take(2));
    if (m.ack < -1 || m.ack > kLargestStep || m.senderAhead < -kLargestAdvance ||
        m.senderAhead > kLargestAdvance || m.firstStep < 0 || m.firstStep > kLargestStep ||
        m.inputCount < 1 || m.inputCount > kMaxInputsPerPacket) {
        return false;
    }
    for (std::int32_t i = 0; i < m.inputCount; ++i) {
        if (!readInput(in, m.inputs[i])) return false;
    }
    return true;
}

}  // namespace

bool readMessage(const std::uint8_t* bytes, std::size_t size, Message& m) {
    if (bytes == nullptr || size == 0 || size > kMaxMessageBytes) return false;
    Reader in(bytes, size);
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
    Writer out(bytes);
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
            out.put(static_cast<std::uint64_t>(m.ack), 8);
            out.put(static_cast<std::uint64_t>(m.senderAhead), 8);
            out.put(static_cast<std::uint64_t>(m.firstStep), 8);
            out.put(static_cast<std::uint64_t>(m.inputCount), 1);
            out.put(m.sequence, 2);
            for (std::int32_t i = 0; i < m.inputCount; ++i) writeInput(out, m.inputs[i]);
            break;
        case MessageKind::WatchedInputs:
            out.put(static_cast<std::uint64_t>(m.firstStep), 8);
            out.put(static_cast<std::uint64_t>(m.runCount), 1);
            for (std::int32_t i = 0; i < m.runCount; ++i) {
                writeRun(out, m.runs[i], i > 0 ? &m.runs[i - 1] : nullptr);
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
