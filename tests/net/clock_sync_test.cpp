// Keeping two clocks level: two modelled machines, each running the steps its clock makes due,
// giving its input a delay ahead and sending it with its averaged lead after a trip, start apart
// and must come level within a fraction of a step, holding back little more than the gap; a report
// far off holds a clock at most by its share.
#include "net/clock_sync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>

namespace {

// One modelled machine: its clock's offset from the true time, and what it knows of the other.
struct Machine {
    double offsetSteps;  // the true step count minus this clock's, before any hold
    std::int32_t delay;  // steps its input is applied late
    double frameSteps;   // steps between its frames
    ClockSync sync;
    std::int64_t held = 0;  // clock units held back
    double nextFrame = 0.0;
    std::int64_t lastClock = 0;
    std::int64_t peerNewest = -1;  // the other's newest input heard
    std::int64_t peerLead = 0;     // the other's last report, clock units
    bool heard = false;

    std::int64_t clockUnits(double trueSteps) const {
        return static_cast<std::int64_t>((trueSteps - offsetSteps) * kClockUnitsPerStep);
    }
    std::int64_t nextStep(double trueSteps) const {
        return (clockUnits(trueSteps) - held) / kClockUnitsPerStep;
    }
};

struct Packet {
    double arrives;  // true steps
    std::int64_t newest;
    std::int64_t lead;
};

// Runs the two machines for `steps` true steps with a one-way trip of `tripSteps`; the
// machines' clock gap at the end in steps (positive: the first ahead).
double runPair(Machine (&m)[2], double tripSteps, double steps) {
    for (Machine& one : m) startClockSync(one.sync);
    std::deque<Packet> inFlight[2];  // towards machine i
    // The frames of both machines in true time; at each, what arrived is taken in first.
    for (double now = 0.0; now < steps;) {
        const int i = m[0].nextFrame <= m[1].nextFrame ? 0 : 1;
        Machine& me = m[i];
        now = me.nextFrame;
        me.nextFrame += me.frameSteps;
        while (!inFlight[i].empty() && inFlight[i].front().arrives <= now) {
            me.peerNewest = inFlight[i].front().newest;
            me.peerLead = inFlight[i].front().lead;
            me.heard = true;
            inFlight[i].pop_front();
        }
        const std::int64_t clock = me.clockUnits(now);
        const std::int64_t elapsed = clock - me.lastClock;
        me.lastClock = clock;
        if (me.heard) me.held += clockHold(me.sync, me.peerLead, elapsed);
        const std::int64_t next = me.nextStep(now);
        noteLead(me.sync, next - 1 - me.peerNewest, elapsed);
        inFlight[1 - i].push_back({now + tripSteps, next - 1 + me.delay, reportedLead(me.sync)});
    }
    const double c0 = static_cast<double>(m[0].clockUnits(steps) - m[0].held);
    const double c1 = static_cast<double>(m[1].clockUnits(steps) - m[1].held);
    return (c0 - c1) / kClockUnitsPerStep;
}

struct LevelCase {
    const char* what;
    double startGap;  // steps the first machine's clock starts ahead
    double tripSteps;
    std::int32_t delays[2];
};

constexpr LevelCase kLevelCases[] = {
    {"loopback, the host a step ahead", 1.0, 0.2, {1, 1}},
    {"loopback, the joiner three steps ahead", -3.0, 0.2, {1, 1}},
    {"loopback, less than the old slack apart", 0.6, 0.3, {1, 1}},
    {"150 ms each way, the host a trip ahead", 18.0, 18.0, {4, 4}},
    {"unequal delays", 2.5, 6.0, {2, 1}},
};

TEST(ClockSync, ClocksApartComeLevelWithinAFractionOfAStep) {
    for (const LevelCase& c : kLevelCases) {
        SCOPED_TRACE(c.what);
        Machine m[2] = {{0.0, c.delays[0], 0.25, {}}, {c.startGap, c.delays[1], 0.29, {}}};
        // Twenty seconds of steps.
        const double gap = runPair(m, c.tripSteps, 2400.0);
        // With unequal delays the clocks settle where each gets the other's inputs equally early:
        // half the difference of the delays apart.
        const double level = (c.delays[1] - c.delays[0]) / 2.0;
        EXPECT_NEAR(gap, level, 0.25);
        const double heldSteps = m[0].sync.heldSteps + m[1].sync.heldSteps;
        // An overshoot on a long trip costs a little more.
        EXPECT_LT(heldSteps, 1.25 * std::abs(c.startGap - level) + 1.0)
            << "the clocks were held back far more than their gap";
    }
}

TEST(ClockSync, AReportFarOffHoldsTheClockByAQuarterAtMost) {
    ClockSync sync;
    startClockSync(sync);
    noteLead(sync, 2, 0);
    // The other says it is the whole input ring behind: a lie or a machine far behind.
    constexpr std::int64_t kSecondUnits = 120 * kClockUnitsPerStep;
    std::int64_t held = 0;
    for (int frame = 0; frame < 120; ++frame) {
        held += clockHold(sync, kLeastReportedLead, kClockUnitsPerStep);
    }
    EXPECT_EQ(held, kSecondUnits / 4);
    // Level, or behind: no hold.
    EXPECT_EQ(clockHold(sync, 2 * kClockUnitsPerStep, kClockUnitsPerStep), 0);
    EXPECT_EQ(clockHold(sync, 5 * kClockUnitsPerStep, kClockUnitsPerStep), 0);
}

}  // namespace
