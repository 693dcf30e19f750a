// The watched replay's timeline: the record the platform draws along the bottom of the window,
// made from how far the watching and its scan have come, and where a request on it leads.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/timeline.h"
#include "replay/online_replay_seek.h"

// Seconds the arrow keys jump back or on.
inline constexpr std::int64_t kJumpSeconds = 5;

// "m:ss" of `seconds` (h:mm:ss from an hour on).
std::string clockText(std::int64_t seconds);

// The timeline of a replay of steps `perSecond` a second, the watching at step `position`, the
// replay known through `known` steps (its whole length once `done`), with its rounds' ends.
platform::Timeline makeTimeline(std::int64_t position, std::int64_t known, bool done,
                                std::int64_t perSecond, const std::vector<RoundEnd>& roundEnds);

// The step `request` asks for, the watching at `position` of a replay of steps `perSecond` a
// second known through `known` (its end once `done`); -1: it asks for no seek.
std::int64_t requestedStep(const platform::TimelineRequest& request, std::int64_t position,
                           std::int64_t known, bool done, std::int64_t perSecond);
