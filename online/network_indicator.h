// The network indicator: how the link to the other player stands, in the menu bar's line while
// the match runs, and the match's figures in one line at its end.
#pragma once
#include <string>

#include "net/online_session.h"

// The menu bar's line for the match once a second of it is measured: this machine's colour and
// the points to win, the round trip, the input delay and the corrections a second ("Red, to 3:
// 4 ms, delay 1, 0.4 rb/s"); a warning in place of the colour when the link lost packets or
// stalled in the last second ("Lost 5%: ..." or "Link stalls: ..."). At most 39
// characters: the free space of a 640-pixel window's menu bar.
std::string networkIndicator(const LinkQuality& quality, int localPlayer, int pointsToWin);

// The menu bar's line while `session`'s match runs: who rides what ("Online: you ride red, first
// to 3") until a second of the link is measured, the network indicator from then on.
std::string playingLine(const OnlineSession& session);

// The match's network figures in one line: the last round trip, the input delay, corrections a
// second over `steps` steps run, packets lost, frames stalled and the seconds the indicator
// warned.
std::string networkReport(const OnlineSession& session, std::int64_t steps);
