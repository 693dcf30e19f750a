// A game that watches a hosted match instead of playing in it: both players' views split as a
// watched replay shows them, no one's camera, the watched steps paced by this machine's clock.
#pragma once
#include <cstdint>

// Why a watched match's replay ends when this machine leaves it.
inline constexpr const char* kStoppedWatching = "This machine stopped watching the match.";

// Makes the window a watcher's: both views split, every camera command greyed out (a camera is
// part of the match), and says so on stderr. The menu bar's line while watching.
const char* showWatchedMatch();

// One drawn frame of the watched match: unless it has `ended`, the steps due by `clockStep`
// (steps since the match began by this machine's clock) and their sounds; both views.
void drawWatchedFrame(bool ended, std::int64_t clockStep);
