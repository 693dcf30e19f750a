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

// The variable-length numbers: seven bits of value a byte and a bit saying more follow; nine
// bytes hold 63 bits, more than any field may name.
constexpr std::uint64_t kVarintValueBits = 0x7F;
constexpr std::uint64_t kVarintMore = 0x80;
constexpr std::size_t kMaxVarintBytes = 9;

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
    // A variable-length number, seven bits a byte, low bits first; a number written longer than
    // it needs (a last byte of zero) or longer than kMaxVarintBytes fails the packet.
    std::uint64_t varint() {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < kMaxVarintBytes; ++i) {
            const std::uint64_t b = byte();
            value |= (b & kVarintValueBits) << (7 * i);
            if ((b & kVarintMore) == 0) {
                if (b == 0 && i > 0) failed_ = true;
                return failed_ ? 0 : value;
            }
        }
        failed_ = true;
        return 0;
    }
    bool atEnd() const { return failed_ || at_ == size_; }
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
    void varint(std::uint64_t value) {
        while (value > kVarintValueBits) {
            bytes_[at_++] = static_cast<std::uint8_t>((value & kVarintValueBits) | kVarintMore);
            value >>= 7;
        }
        bytes_[at_++] = static_cast<std::uint8_t>(value);
    }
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
bool readRun(Reader& in, StepInput& input, std::int32_t& length) {
    const std::uint8_t header = in.byte();
    const std::uint8_t flags = in.byte();
    length = (header & kRunLengthBits) + 1;
    const bool yaw = (header & kRunYawBit) != 0;
    const bool pitch = (header & kRunPitchBit) != 0;
    input.command.lookYaw = yaw ? in.real() : 0.0f;
    input.command.lookPitch = pitch ? in.real() : 0.0f;
    input.command.turnLeft = (flags & kTurnLeftBit) != 0;
    input.command.turnRight = (flags & kTurnRightBit) != 0;
    input.command.zoom = (flags & kZoomBit) != 0;
    input.pause = (flags & kPauseBit) != 0;
    input.camera = static_cast<std::uint8_t>(flags >> kCameraShift);
    return (header & ~(kRunLengthBits | kRunYawBit | kRunPitchBit)) == 0 &&
           (flags & ~kKnownInputBits) == 0 && (!yaw || given(input.command.lookYaw)) &&
           (!pitch || given(input.command.lookPitch)) && validStepInput(input);
}

void writeRun(Writer& out, const StepInput& input, std::int32_t length) {
    const bool yaw = given(input.command.lookYaw);
    const bool pitch = given(input.command.lookPitch);
    out.put(static_cast<std::uint8_t>((length - 1) | (yaw ? kRunYawBit : 0) |
                                      (pitch ? kRunPitchBit : 0)),
            1);
    out.put(flagsOf(input), 1);
    if (yaw) out.real(input.command.lookYaw);
    if (pitch) out.real(input.command.lookPitch);
}

// The runs fill the packet to its end. Two runs in a row are never of equal inputs: the writer
// makes them one.
bool readInputs(Reader& in, Message& m) {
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

void writeInputs(Writer& out, const Message& m) {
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
            writeInputs(out, m);
            break;
    }
    return out.size();
}

bool validStepInput(const StepInput& input) {
    return (input.camera & ~kCameraChoiceBits) == 0 && validCamera(input.camera) &&
           validLook(input.command.lookYaw) && validLook(input.command.lookPitch);
}
