// Keeping the two machines' step clocks level within a fraction of a step. Each machine averages
// over time how far it runs past the other's last known input and reports it; half the
// difference of the two averages is how far its clock is ahead, the trip's length and the input
// delays cancelling out. The one ahead holds its clock back by a small share of that, frame by
// frame, until the two are level.
#pragma once
#include <cstdint>

#include "net/protocol.h"
#include "net/rollback.h"

// The reach of a lead report, clock units: a machine runs at most the rollback's window past the
// other's inputs and at most its input ring behind them.
inline constexpr std::int64_t kLeastReportedLead = -kInputSlots * kClockUnitsPerStep;
inline constexpr std::int64_t kMostReportedLead = kPredictionWindow * kClockUnitsPerStep;

// One machine's side of keeping the clocks level. Reset by startClockSync at the match's start;
// written by noteLead and clockHold each frame.
struct ClockSync {
    double leadAverage;  // steps run past the other's last known input, averaged over time
    bool sampled;        // leadAverage holds at least one frame's lead
    double holdOwed;     // clock units of hold decided but not yet taken: the fractions
    double heldSteps;    // steps held back in all for the other machine
};

// Starts keeping the clocks level: nothing averaged, nothing held.
void startClockSync(ClockSync& sync);

// Takes this frame's lead `leadSteps` (steps run past the other's last known input),
// `elapsedUnits` clock units (kClockUnitsPerStep a step) after the last frame.
void noteLead(ClockSync& sync, std::int64_t leadSteps, std::int64_t elapsedUnits);

// The averaged lead as the other machine is told it, in clock units, rounded and within
// what a packet may say (kLeastReportedLead to kMostReportedLead).
std::int64_t reportedLead(const ClockSync& sync);

// Clock units to hold this machine's clock back this frame, `elapsedUnits` after the last,
// given the other machine's last reported lead `peerLeadUnits`; 0 when this machine is not
// ahead by more than a small dead band.
std::int64_t clockHold(ClockSync& sync, std::int64_t peerLeadUnits, std::int64_t elapsedUnits);
