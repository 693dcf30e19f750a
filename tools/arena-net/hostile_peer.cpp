// The hostile peers of the online tests.
#include "hostile_peer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <thread>

#include "net/link.h"
#include "net/online_session.h"
#include "net/protocol.h"

namespace {

constexpr std::size_t kOversized = 4000;

// Damaged packet `kind` (0-3) into `bytes` (kOversized long); its size.
std::size_t damagedPacket(std::int64_t kind, std::uint8_t* bytes) {
    switch (kind) {
        case 0:  // an unknown kind
            bytes[0] = 0x7F;
            return 8;
        case 1:  // oversized
            std::fill(bytes, bytes + kOversized, std::uint8_t{0x10});
            return kOversized;
        case 2:  // an Inputs message cut short in its first number
            bytes[0] = 0x10;
            bytes[1] = 0x80;
            return 2;
        default:  // Settings with 7 points
            bytes[0] = 0x02;
            bytes[1] = 7;
            bytes[2] = 0;
            return 3;
    }
}

// Steps far beyond anything the other machine can have sent or seen.
constexpr std::int64_t kFarAhead = 10 * kInputSlots;
// A clock report no machine running the rollback makes, though the packet reader takes it.
constexpr std::int64_t kFarBehind = -kLargestAdvance;

// Lie `kind` (4-9): this machine's newest real input, its true acknowledgement and report, with
// one thing false.
Message lie(std::int64_t kind) {
    const OnlineSession& s = onlineSession;
    const RollbackSession& r = s.rollback;
    const int me = s.localPlayer;
    const std::int64_t newest = std::max<std::int64_t>(r.knownThrough[me], 0);
    Message m{};
    m.kind = MessageKind::Inputs;
    m.ack = r.knownThrough[1 - me];
    m.senderAhead =
        std::clamp<std::int64_t>((r.nextStep - 1 - r.knownThrough[1 - me]) * kClockUnitsPerStep,
                                 kLeastReportedLead, kMostReportedLead);
    m.firstStep = newest;
    m.inputCount = 1;
    m.inputs[0] = r.inputs[me][newest % kInputSlots];
    switch (kind) {
        case 4:  // the last input's step is past the end of the numbers
            m.firstStep = std::numeric_limits<std::int64_t>::max() - 3;
            m.inputCount = 8;
            std::fill(m.inputs, m.inputs + m.inputCount, m.inputs[0]);
            break;
        case 5:  // a step 260,000 years on, from a sender far behind
            m.firstStep = 1'000'000'000'000'000;
            m.senderAhead = kFarBehind;
            break;
        case 6:  // inputs further ahead than the sender may hold
            m.firstStep = newest + kFarAhead;
            break;
        case 7:  // a sender further behind than the rollback lets it be
            m.senderAhead = kFarBehind;
            break;
        case 8:  // the other machine's inputs acknowledged before it sent them
            m.ack = r.knownThrough[1 - me] + kFarAhead;
            // A watcher's: watched steps run before the host sent them.
            if (s.watching) {
                m = {};
                m.kind = MessageKind::WatchAck;
                m.step = s.watch.receivedThrough + kFarAhead;
            }
            break;
        default:  // the hash of a state that needs the other machine's inputs not yet sent
            m = {};
            m.kind = MessageKind::StateHash;
            m.step = r.knownThrough[1 - me] + kFarAhead;
            break;
    }
    return m;
}

void sendDamaged(std::int32_t peer, std::int64_t kind) {
    static std::uint8_t bytes[kOversized];
    const std::size_t size = damagedPacket(kind, bytes);
    const LinkChannel channel = kind % 2 == 0 ? LinkChannel::Inputs : LinkChannel::Control;
    sendOnLink(peer, channel, bytes, size);
}

// How often the stranger looks at its link.
constexpr std::chrono::milliseconds kPassPause{2};

// The stranger's act once connected to `peer`.
void act(StrangerKind kind, std::int32_t peer) {
    switch (kind) {
        case StrangerKind::Silent:
            break;
        case StrangerKind::Refusal: {
            const std::uint8_t refusal[] = {static_cast<std::uint8_t>(MessageKind::Refusal),
                                            static_cast<std::uint8_t>(RefusalReason::Version)};
            sendOnLink(peer, LinkChannel::Control, refusal, sizeof refusal);
            break;
        }
        case StrangerKind::Damage:
            for (std::int64_t i = 0; i < kMalformedLimit + 5; ++i) sendDamaged(peer, i % 4);
            break;
    }
    flushLink();
}

}  // namespace

void sendHostilePacket(std::int64_t index) {
    const std::int64_t kind = index % kHostilePacketKinds;
    if (kind < 4) {
        sendDamaged(onlineSession.peer, kind);
        return;
    }
    const Message m = lie(kind);
    std::uint8_t bytes[kMaxMessageBytes];
    const LinkChannel channel =
        m.kind == MessageKind::Inputs ? LinkChannel::Inputs : LinkChannel::Control;
    sendOnLink(onlineSession.peer, channel, bytes, writeMessage(m, bytes));
}

bool readStrangerKind(const std::string& text, StrangerKind& kind) {
    constexpr struct {
        const char* name;
        StrangerKind kind;
    } kKinds[] = {{"silent", StrangerKind::Silent},
                  {"refusal", StrangerKind::Refusal},
                  {"damage", StrangerKind::Damage}};
    for (const auto& k : kKinds) {
        if (text == k.name) {
            kind = k.kind;
            return true;
        }
    }
    return false;
}

int callAsStranger(StrangerKind kind, const std::string& hostName, std::uint16_t port,
                   double timeoutSeconds) {
    std::string error;
    if (!openJoinLink(hostName.c_str(), port, error)) {
        std::fprintf(stderr, "arena-net: %s\n", error.c_str());
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() +
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    Clock::time_point connectedAt{};
    bool connected = false;
    LinkEvent event;
    while (Clock::now() < deadline) {
        while (nextLinkEvent(event)) {
            if (event.kind == LinkEvent::Kind::Connected) {
                connected = true;
                connectedAt = Clock::now();
                act(kind, event.peer);
                std::puts("connected");
                std::fflush(stdout);
            } else if (event.kind == LinkEvent::Kind::Disconnected) {
                closeLink();
                if (!connected) {
                    std::fputs("arena-net: No game answered.\n", stderr);
                    return 1;
                }
                const std::chrono::duration<double> held = Clock::now() - connectedAt;
                std::printf("dropped after %.3f s\n", held.count());
                return 0;
            }
        }
        flushLink();
        std::this_thread::sleep_for(kPassPause);
    }
    closeLink();
    std::fputs("arena-net: the host kept the stranger's connection\n", stderr);
    return 1;
}
