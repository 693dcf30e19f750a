// The lines on stderr that say how an online match went.
#include "online/match_report.h"

#include <cstdio>

#include "game/match_clock.h"
#include "net/online_session.h"
#include "online/network_indicator.h"

// Writes two lines to stderr: the counters kept in onlineSession, then the sentence networkReport
// builds from the same session. Both take rollback.nextStep as the number of steps run. Without
// matchClock.fixedStep it prints nothing.
void reportMatch() {
    if (!matchClock.fixedStep) return;
    const RollbackStats& r = onlineSession.rollback.stats;
    // clockHeld counts clock units, so the integer division gives whole steps and drops a
    // remainder.
    std::fprintf(stderr,
                 "cycle-arena: online match: %lld steps, %lld rollbacks (longest %lld steps), "
                 "%lld frames waited, %lld steps held back, %lld state hashes equal\n",
                 static_cast<long long>(onlineSession.rollback.nextStep),
                 static_cast<long long>(r.rollbacks), static_cast<long long>(r.longestRollback),
                 static_cast<long long>(r.waitingFrames),
                 static_cast<long long>(onlineSession.clockHeld / kClockUnitsPerStep),
                 static_cast<long long>(onlineSession.stats.hashesCompared));
    std::fprintf(stderr, "cycle-arena: %s\n",
                 networkReport(onlineSession, onlineSession.rollback.nextStep).c_str());
}
