// How the link to the other player stands.
#include "net/link_quality.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kSecondMilliseconds = 1000;

// The share of lost packets from which the player is warned, percent: a few in a hundred already
// make the other's inputs come late.
constexpr std::int64_t kWarnLossPercent = 3;

std::int32_t percentOf(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? static_cast<std::int32_t>(part * 100 / whole) : 0;
}

}  // namespace

void notePeerPacket(LinkQuality& quality, std::uint16_t sequence) {
    if (!quality.heard) {
        quality.heard = true;
        // The packets before the first heard were lost too.
        quality.newestPacket = sequence;
        quality.newestBefore = -1;
        quality.packetsHeard = 1;
        return;
    }
    // The number wraps: the nearest unwrapped number with these low bits, a packet late or
    // early by less than half the numbers.
    const auto lowBits = static_cast<std::uint16_t>(quality.newestPacket);
    const auto ahead = static_cast<std::int16_t>(static_cast<std::uint16_t>(sequence - lowBits));
    quality.newestPacket = std::max(quality.newestPacket, quality.newestPacket + ahead);
    quality.packetsHeard += 1;
}

void measureLinkQuality(LinkQuality& quality, std::uint32_t milliseconds, std::uint32_t roundTrip,
                        std::int32_t inputDelay, const RollbackStats& stats) {
    if (!quality.counting) {
        quality.counting = true;
        quality.secondStart = milliseconds;
        quality.rollbacksBefore = stats.rollbacks;
        quality.stallsBefore = stats.waitingFrames;
        return;
    }
    const std::uint32_t elapsed = milliseconds - quality.secondStart;
    if (elapsed < kSecondMilliseconds) return;
    NetworkFigures& f = quality.figures;
    f.roundTrip = roundTrip;
    f.inputDelay = inputDelay;
    f.rollbacksPerSecond = static_cast<double>(stats.rollbacks - quality.rollbacksBefore) *
                           kSecondMilliseconds / elapsed;
    // A packet of the second before that came late counts in this one, and a repeated one twice:
    // the count is near, never below zero.
    const std::int64_t sent = quality.heard ? quality.newestPacket - quality.newestBefore : 0;
    const std::int64_t lost = std::max<std::int64_t>(0, sent - quality.packetsHeard);
    f.lossPercent = percentOf(lost, sent);
    f.stalls = stats.waitingFrames - quality.stallsBefore;
    f.degraded = f.lossPercent >= kWarnLossPercent || f.stalls > 0;
    quality.seconds += 1;
    quality.degradedSeconds += f.degraded ? 1 : 0;
    quality.lostPackets += lost;
    quality.sentPackets += sent;
    quality.secondStart = milliseconds;
    quality.rollbacksBefore = stats.rollbacks;
    quality.stallsBefore = stats.waitingFrames;
    quality.newestBefore = quality.newestPacket;
    quality.packetsHeard = 0;
}

std::int32_t matchLossPercent(const LinkQuality& quality) {
    return percentOf(quality.lostPackets, quality.sentPackets);
}
