// The online protocol's messages and their bytes. Every packet is one message: a kind byte and
// its fields, fixed little-endian ones for the control messages and compact ones for the inputs
// (see writeMessage). The reader checks size and content before anything is used.
#pragma once
#include <cstddef>
#include <cstdint>

#include "net/step_input.h"

// Bumped whenever a message's bytes or meaning change; peers of different versions refuse.
inline constexpr std::uint16_t kProtocolVersion = 5;

// The port a host listens on unless told otherwise.
inline constexpr std::uint16_t kDefaultPort = 28760;

// Inputs carried by one packet at most: a run of steps the peer has not acknowledged.
inline constexpr std::int32_t kMaxInputsPerPacket = 32;

// Bytes of `value` in the inputs' variable-length coding: seven bits a byte.
constexpr std::size_t varintBytes(std::uint64_t value) {
    std::size_t bytes = 1;
    while ((value >>= 7) != 0) ++bytes;
    return bytes;
}

// The largest step a packet may name (an input's, an acknowledgement, a final state's): some 290
// years of steps, and far enough from the end of the numbers that a step plus a packet's count
// cannot overflow.
inline constexpr std::int64_t kLargestStep = std::int64_t{1} << 40;

// Runs of steps alike one watched-inputs message carries at most, and the steps one run covers.
inline constexpr std::int32_t kMaxWatchedRuns = 12;
inline constexpr std::int32_t kMaxWatchedRepeat = 255;

// A watched run's worst case in bytes: its repeat, which looks it carries, both flag bytes and
// all four look inputs.
inline constexpr std::size_t kMaxWatchedRunBytes = 1 + 1 + 2 + 4 * 4;

// A step's time in the finer units the two machines compare their clocks in.
inline constexpr std::int64_t kClockUnitsPerStep = 256;

// Clock units a machine can be ahead of (or behind) the other's inputs, 1000 steps; a larger
// report is malformed.
inline constexpr std::int64_t kLargestAdvance = 1000 * kClockUnitsPerStep;

// The largest message's size in bytes, an Inputs message whose inputs all differ; anything longer
// is malformed. Its steps and clock report at their largest, its two bytes of sequence, then
// each input's run: a header byte, the flags and both look inputs.
inline constexpr std::size_t kMaxMessageBytes =
    1 + varintBytes(kLargestStep + 1) + varintBytes(2 * kLargestAdvance) +
    varintBytes(kLargestStep) + 2 + kMaxInputsPerPacket * 10;
static_assert(1 + 8 + 1 + kMaxWatchedRuns * kMaxWatchedRunBytes <= kMaxMessageBytes,
              "a full watched-inputs message fits in the largest message");

// A look input of a larger magnitude is no one's mouse or stick: the packet is malformed.
inline constexpr float kLargestLookInput = 1.0e6f;

// Whether an input is one a player can give: finite look inputs within kLargestLookInput, a
// camera choice within kCameraChoiceBits whose snap setting comes with its "changed" bit. The
// one rule for a peer's packets and an online replay's lines.
bool validStepInput(const StepInput& input);

enum class MessageKind : std::uint8_t {
    Hello = 1,      // reliable: version and logic fingerprint, sent by both on connecting
    Settings = 2,   // reliable: the host's match settings; the match starts at step 0
    Refusal = 3,    // reliable: why the peer will not play, then it disconnects
    StateHash = 4,  // reliable: a final state's hash, once a second
    Quit = 5,       // reliable: the peer left the match (from the host to a watcher: it is over)
    WatchAck = 6,   // reliable, watcher to host: the last watched step it has run
    Inputs = 16,    // unsequenced: a run of the sender's step inputs and its acknowledgement
    WatchedInputs = 17,  // reliable, host to watcher: both players' confirmed inputs, in runs
};

// What a joining game asks the host for in its Hello.
enum class JoinRole : std::uint8_t {
    Player = 1,   // the other player's seat, or nothing
    Watcher = 2,  // a watcher's place only
    Either = 3,   // the seat while it is free, else a watcher's place
};

// One run of a watched match: both players' confirmed inputs of `repeat` steps alike.
struct WatchedRun {
    StepInput inputs[2];
    std::int32_t repeat;  // 1..kMaxWatchedRepeat
};

enum class RefusalReason : std::uint8_t {
    Version = 1,      // another protocol version
    Fingerprint = 2,  // a logic build that would compute other states
    Full = 3,         // the host has its other player (and every watcher it takes)
};

struct Message {
    MessageKind kind;
    std::uint16_t version;      // Hello
    std::uint64_t fingerprint;  // Hello
    JoinRole role;              // Hello: what a joiner asks for (the host says Player)
    std::int32_t pointsToWin;   // Settings: 3, 5 or 10
    bool darkness;              // Settings
    bool watching;              // Settings: the joiner watches the match instead of playing
    RefusalReason refusal;      // Refusal
    std::int64_t step;          // StateHash: the step whose final state is hashed; WatchAck
    std::uint64_t hash;         // StateHash
    std::int64_t ack;           // Inputs: the last step of the receiver's inputs the sender has
    std::int64_t senderAhead;   // Inputs: clock units the sender runs past its last input of the
                                //   receiver, averaged over time
    std::int64_t firstStep;     // Inputs: the step of inputs[0]; WatchedInputs: of runs[0]
    std::int32_t inputCount;    // Inputs: 1..kMaxInputsPerPacket
    std::uint16_t sequence;     // Inputs: the sender's count of Inputs packets before it, wrapping
    StepInput inputs[kMaxInputsPerPacket];
    std::int32_t runCount;  // WatchedInputs: 1..kMaxWatchedRuns
    WatchedRun runs[kMaxWatchedRuns];
};

// The steps the runs of a WatchedInputs message cover in all.
std::int64_t watchedSteps(const Message& message);

// Reads one packet of `size` bytes into `out`. False, with `out` unspecified, for a packet that
// is too short, too long, of an unknown kind or with a field outside its range.
bool readMessage(const std::uint8_t* bytes, std::size_t size, Message& out);

// Writes `message` into `bytes` (kMaxMessageBytes long); the number of bytes written. An Inputs
// message is its acknowledgement plus one, its clock report zigzagged (0, -1, 1... as 0, 1, 2...)
// and its first step as numbers of seven bits a byte, its sequence in two bytes, then each run of
// equal inputs as a header byte (length less one, which look inputs follow), the flag byte and
// the look inputs not +0.0.
std::size_t writeMessage(const Message& message, std::uint8_t* bytes);
