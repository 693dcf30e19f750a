// The timeline's record and its requests.
#include "replay/watch_timeline.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// Turns a watched replay's progress, counted in steps, into a record to draw, and turns a request
// on that record back into a step to seek to. Both directions work from the position, the known
// length, the done flag and the step rate passed in, and nothing is kept between calls. The clock
// text divides by the rate, so perSecond must not be zero.
constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kSecondsPerHour = 3600;

// The keys' line: ImGui's own font has no arrows, so they are named.
constexpr const char* kKeysLine = "Left/Right 5 s   Home/End   T takes over   Esc pauses";

}  // namespace

std::string clockText(std::int64_t seconds) {
    char text[32];
    if (seconds >= kSecondsPerHour) {
        // 3725 s gives 1, then 62 % 60 = 2, then 5: "1:02:05". The minutes wrap at 60 because the
        // hours carry the rest.
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld",
                      static_cast<long long>(seconds / kSecondsPerHour),
                      static_cast<long long>(seconds / kSecondsPerMinute % kSecondsPerMinute),
                      static_cast<long long>(seconds % kSecondsPerMinute));
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld",
                      static_cast<long long>(seconds / kSecondsPerMinute),
                      static_cast<long long>(seconds % kSecondsPerMinute));
    }
    return text;
}

platform::Timeline makeTimeline(std::int64_t position, std::int64_t known, bool done,
                                std::int64_t perSecond, const std::vector<RoundEnd>& roundEnds) {
    platform::Timeline timeline;
    // The watching may be past what is known: at step 660 with 600 known the length is 660, so the
    // position never lies beyond it.
    timeline.length = std::max(known, position);
    timeline.lengthKnown = done;
    timeline.position = position;
    timeline.time =
        clockText(position / perSecond) + " / " + clockText(timeline.length / perSecond);
    if (!done) timeline.time += "+";
    timeline.keys = kKeysLine;
    for (const RoundEnd& end : roundEnds) {
        timeline.marks.push_back(
            {end.step, std::to_string(end.score[0]) + "-" + std::to_string(end.score[1])});
    }
    return timeline;
}

std::int64_t requestedStep(const platform::TimelineRequest& request, std::int64_t position,
                           std::int64_t known, bool done, std::int64_t perSecond) {
    const std::int64_t jump = kJumpSeconds * perSecond;
    switch (request.ask) {
        case platform::TimelineAsk::SeekTo:
            return std::max<std::int64_t>(request.position, 0);
        case platform::TimelineAsk::Back:
            // At 60 steps a second the jump is 300, so Back from step 200 gives -100, held at 0; a
            // negative step would read as no seek.
            return std::max<std::int64_t>(position - jump, 0);
        case platform::TimelineAsk::Forward:
            return position + jump;
        case platform::TimelineAsk::Start:
            return 0;
        case platform::TimelineAsk::End:
            // Not known yet, the end is wherever the scan finds it: the seek runs it on.
            return done ? known : std::numeric_limits<std::int64_t>::max();
        case platform::TimelineAsk::None:
        case platform::TimelineAsk::TakeOver:
            return -1;
    }
    return -1;
}
