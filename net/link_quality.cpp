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

void notePeerInputs(LinkQuality& quality, std::int64_t newest) {
    // A packet that comes late, after a newer one, brings nothing new: it is not counted.
    const std::int64_t brought = newest + 1 - quality.peerNewest;
    if (brought <= 0) return;
    quality.peerNewest = newest + 1;
    quality.peerSteps += brought;
    quality.peerPackets += 1;
    quality.fewestNew = quality.fewestNew == 0 ? brought : std::min(quality.fewestNew, brought);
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
    // Deliberate: each packet is taken to bring as many new steps as the fewest any packet of the
    // second brought, the sender's steps per frame; the steps beyond came in a later packet,
    // their own lost (or overtaken). The protocol numbers no packets.
    const std::int64_t lost = quality.peerSteps - quality.peerPackets * quality.fewestNew;
    f.lossPercent = percentOf(lost, quality.peerSteps);
    f.stalls = stats.waitingFrames - quality.stallsBefore;
    f.degraded = f.lossPercent >= kWarnLossPercent || f.stalls > 0;
    quality.seconds += 1;
    quality.degradedSeconds += f.degraded ? 1 : 0;
    quality.lostSteps += lost;
    quality.newSteps += quality.peerSteps;
    quality.secondStart = milliseconds;
    quality.rollbacksBefore = stats.rollbacks;
    quality.stallsBefore = stats.waitingFrames;
    quality.peerSteps = quality.peerPackets = quality.fewestNew = 0;
}

std::int32_t matchLossPercent(const LinkQuality& quality) {
    return percentOf(quality.lostSteps, quality.newSteps);
}
