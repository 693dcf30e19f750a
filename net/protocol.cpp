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

bool readInput(Reader& in, StepInput& input) {
    const std::uint8_t flags = in.byte();
    input.command.lookYaw = in.real();
    input.command.lookPitch = in.real();
    input.command.turnLeft = (flags & kTurnLeftBit) != 0;
    input.command.turnRight = (flags & kTurnRightBit) != 0;
    input.command.zoom = (flags & kZoomBit) != 0;
    input.pause = (flags & kPauseBit) != 0;
    input.camera = static_cast<std::uint8_t>(flags >> kCameraShift);
    return (flags & ~kKnownInputBits) == 0 && validStepInput(input);
}

void writeInput(Writer& out, const StepInput& input) {
    const PlayerCommand& c = input.command;
    const std::uint8_t flags = static_cast<std::uint8_t>(
        (c.turnLeft ? kTurnLeftBit : 0) | (c.turnRight ? kTurnRightBit : 0) |
        (c.zoom ? kZoomBit : 0) | (input.pause ? kPauseBit : 0) |
        ((input.camera & kCameraChoiceBits) << kCameraShift));
    out.put(flags, 1);
    out.real(c.lookYaw);
    out.real(c.lookPitch);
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
        case MessageKind::Hello:
            m.version = static_cast<std::uint16_t>(in.take(2));
            m.fingerprint = in.take(8);
            valid = true;
            break;
        case MessageKind::Settings: {
            m.pointsToWin = in.byte();
            const std::uint8_t darkness = in.byte();
            m.darkness = darkness == 1;
            valid = validPoints(m.pointsToWin) && darkness <= 1;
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
        case MessageKind::Inputs:
            valid = readInputs(in, m);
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
            break;
        case MessageKind::Settings:
            out.put(static_cast<std::uint64_t>(m.pointsToWin), 1);
            out.put(m.darkness ? 1 : 0, 1);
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
        case MessageKind::Inputs:
            out.put(static_cast<std::uint64_t>(m.ack), 8);
            out.put(static_cast<std::uint64_t>(m.senderAhead), 8);
            out.put(static_cast<std::uint64_t>(m.firstStep), 8);
            out.put(static_cast<std::uint64_t>(m.inputCount), 1);
            out.put(m.sequence, 2);
            for (std::int32_t i = 0; i < m.inputCount; ++i) writeInput(out, m.inputs[i]);
            break;
    }
    return out.size();
}

bool validStepInput(const StepInput& input) {
    return (input.camera & ~kCameraChoiceBits) == 0 && validCamera(input.camera) &&
           validLook(input.command.lookYaw) && validLook(input.command.lookPitch);
}
