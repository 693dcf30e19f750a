// The network indicator's texts.
#include "online/network_indicator.h"

#include <algorithm>
#include <cstdio>

#include "game/match_clock.h"

namespace {

// The largest figures shown: the line keeps its length whatever the link does.
constexpr std::uint32_t kLongestRoundTrip = 999;
constexpr double kMostRollbacks = 999.0;
// Two digits at most: a loss of 100 percent reads "Lost 99%".
constexpr std::int32_t kMostLoss = 99;

// Below this many corrections a second, a rate shown with one decimal rounds under 10.
constexpr double kDecimalBelow = 9.95;

// Corrections a second: one decimal while few, whole ones when many.
std::string rate(double perSecond) {
    char text[16];
    const double shown = std::min(perSecond, kMostRollbacks);
    // The choice keeps the text within three characters: 9.94 gives "9.9", while 9.96 would round
    // to "10.0" with a decimal and so is written "10".
    std::snprintf(text, sizeof text, shown < kDecimalBelow ? "%.1f" : "%.0f", shown);
    return text;
}

}  // namespace

std::string networkIndicator(const LinkQuality& quality, int localPlayer, int pointsToWin) {
    const NetworkFigures& f = quality.figures;
    char head[32];
    // Stalls outrank loss: when both are present only "Link stalls" shows, and the colour and
    // points return once neither is.
    if (f.stalls > 0) {
        std::snprintf(head, sizeof head, "Link stalls");
    } else if (f.degraded) {
        std::snprintf(head, sizeof head, "Lost %d%%", std::min(f.lossPercent, kMostLoss));
    } else {
        std::snprintf(head, sizeof head, "%s, to %d", localPlayer == 0 ? "Red" : "Blue",
                      pointsToWin);
    }
    char line[64];
    // With every figure at its cap, "Link stalls: 999 ms, delay 1, 999 rb/s" is 38 characters, so
    // a two-digit delay just fits the 39 the menu bar has.
    std::snprintf(line, sizeof line, "%s: %u ms, delay %d, %s rb/s", head,
                  std::min(f.roundTrip, kLongestRoundTrip), f.inputDelay,
                  rate(f.rollbacksPerSecond).c_str());
    return line;
}

std::string playingLine(const OnlineSession& session) {
    // Zero seconds means no figures have been measured yet, so the plain line below stands in for
    // them.
    if (session.linkQuality.seconds > 0) {
        return networkIndicator(session.linkQuality, session.localPlayer,
                                session.settings.pointsToWin);
    }
    char line[64];
    std::snprintf(line, sizeof line, "Online: you ride %s, first to %d",
                  session.localPlayer == 0 ? "red" : "blue", session.settings.pointsToWin);
    return line;
}

std::string networkReport(const OnlineSession& session, std::int64_t steps) {
    const LinkQuality& q = session.linkQuality;
    const RollbackStats& r = session.rollback.stats;
    // At least one step is counted, so a match that ended before its first step does not divide by
    // zero below.
    const double seconds = static_cast<double>(std::max<std::int64_t>(steps, 1)) / kStepsPerSecond;
    char line[256];
    // The round trip is printed without the indicator's cap of 999, as this line has no width to
    // keep; the rollback rate still goes through rate and stops at 999. That rate is an average
    // over the whole match, not the figure of the last second.
    std::snprintf(line, sizeof line,
                  "network: round trip %u ms, input delay %d step%s, %s rollbacks a second, "
                  "%d%% of the other's packets lost, %lld frames stalled, warned %lld of %lld s",
                  q.figures.roundTrip, session.inputDelay, session.inputDelay == 1 ? "" : "s",
                  rate(static_cast<double>(r.rollbacks) / seconds).c_str(), matchLossPercent(q),
                  static_cast<long long>(r.waitingFrames),
                  static_cast<long long>(q.degradedSeconds), static_cast<long long>(q.seconds));
    return line;
}
