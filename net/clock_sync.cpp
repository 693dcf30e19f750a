// Keeping the two machines' step clocks level.
#include "net/clock_sync.h"

#include <algorithm>
#include <cmath>

namespace {

// The steps over which the lead is averaged: long enough that the whole steps of one frame's
// lead even out into a fraction, short enough to follow a hold within a few round trips.
constexpr double kLeadAverageSteps = 16.0;

// Steps ahead within which the clocks count as level: the averages' own unsteadiness.
constexpr double kLevelSteps = 0.0625;

// The clock ahead by x steps holds back x / kCorrectionSteps each step: level in about that many
// steps, slow enough that the other machine's report, a trip and an average late, keeps up.
constexpr double kCorrectionSteps = 64.0;

// The most a clock is held: it still runs at three quarters of its speed, so that a report far
// off (a lie, or the start of a match on a long trip) costs little time.
constexpr double kMostHeldShare = 0.25;

constexpr double kUnitsPerStep = static_cast<double>(kClockUnitsPerStep);

}  // namespace

void startClockSync(ClockSync& sync) {
    sync = {0.0, false, 0.0, 0.0};
}

void noteLead(ClockSync& sync, std::int64_t leadSteps, std::int64_t elapsedUnits) {
    const double lead = static_cast<double>(leadSteps);
    if (!sync.sampled) {
        sync.leadAverage = lead;
        sync.sampled = true;
        return;
    }
    // Weighted by the time the lead stood, so that the average is the same at any frame rate.
    const double weight =
        std::min(1.0, static_cast<double>(elapsedUnits) / (kLeadAverageSteps * kUnitsPerStep));
    sync.leadAverage += (lead - sync.leadAverage) * weight;
}

std::int64_t reportedLead(const ClockSync& sync) {
    const auto units = static_cast<std::int64_t>(std::lround(sync.leadAverage * kUnitsPerStep));
    return std::clamp(units, kLeastReportedLead, kMostReportedLead);
}

std::int64_t clockHold(ClockSync& sync, std::int64_t peerLeadUnits, std::int64_t elapsedUnits) {
    const double ahead =
        (sync.leadAverage - static_cast<double>(peerLeadUnits) / kUnitsPerStep) / 2.0;
    if (!sync.sampled || ahead <= kLevelSteps || elapsedUnits <= 0) return 0;
    const double elapsed = static_cast<double>(elapsedUnits);
    sync.holdOwed += std::min(ahead / kCorrectionSteps, kMostHeldShare) * elapsed;
    const double whole = std::floor(sync.holdOwed);
    sync.holdOwed -= whole;
    sync.heldSteps += whole / kUnitsPerStep;
    return static_cast<std::int64_t>(whole);
}
