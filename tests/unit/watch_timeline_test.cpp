// The watched replay's timeline: where each of its requests leads, and what it shows.
#include <gtest/gtest.h>

#include <limits>

#include "replay/watch_timeline.h"

namespace {

using platform::TimelineAsk;

// Checks the two sides of the timeline with fixed numbers: requestedStep turns a request and the
// current position into a step to seek to, and makeTimeline turns step counts into the text,
// length and marks on show. Steps are counted at 120 a second throughout.
constexpr std::int64_t kPerSecond = 120;

TEST(WatchTimeline, EachRequestLeadsToItsStep) {
    struct Case {
        const char* what;
        platform::TimelineRequest request;
        std::int64_t position, known;
        bool done;
        std::int64_t want;
    };
    // The jump in steps, taken from kJumpSeconds so that the rows below hold when that constant
    // changes.
    const std::int64_t jump = kJumpSeconds * kPerSecond;
    const std::int64_t far = std::numeric_limits<std::int64_t>::max();
    // Targets are held at 0 from below, so -40 gives 0, but a jump forward is not cut to the known
    // 7200. A want of -1 means that no seek is made.
    const Case cases[] = {
        {"nothing asked", {TimelineAsk::None, 0}, 600, 7200, true, -1},
        {"a click", {TimelineAsk::SeekTo, 5000}, 600, 7200, true, 5000},
        {"a drag left of the bar", {TimelineAsk::SeekTo, -40}, 600, 7200, true, 0},
        {"back", {TimelineAsk::Back, 0}, 1000, 7200, true, 1000 - jump},
        {"back near the start", {TimelineAsk::Back, 0}, jump - 1, 7200, true, 0},
        {"on", {TimelineAsk::Forward, 0}, 1000, 7200, true, 1000 + jump},
        {"on past the end: the seek stops there",
         {TimelineAsk::Forward, 0},
         7100,
         7200,
         true,
         7100 + jump},
        {"home", {TimelineAsk::Start, 0}, 4000, 7200, true, 0},
        {"end", {TimelineAsk::End, 0}, 10, 7200, true, 7200},
        {"end before the look-through found it", {TimelineAsk::End, 0}, 10, 7200, false, far},
        {"take over: no seek", {TimelineAsk::TakeOver, 0}, 600, 7200, true, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(requestedStep(c.request, c.position, c.known, c.done, kPerSecond), c.want)
            << c.what;
    }
}

TEST(WatchTimeline, ShowsTheTimeTheLengthAndTheRoundsEnds) {
    const std::vector<RoundEnd> ends = {{1200, {1, 0}}, {5000, {1, 1}}};
    const platform::Timeline done =
        makeTimeline(3 * kPerSecond, 75 * kPerSecond, true, kPerSecond, ends);
    EXPECT_EQ(done.time, "0:03 / 1:15");
    EXPECT_TRUE(done.lengthKnown);
    EXPECT_EQ(done.length, 75 * kPerSecond);
    ASSERT_EQ(done.marks.size(), 2u);
    EXPECT_EQ(done.marks[1].position, 5000);
    EXPECT_EQ(done.marks[1].text, "1-1");
    // Still being looked through: the length so far, open-ended.
    const platform::Timeline open = makeTimeline(0, 3725 * kPerSecond, false, kPerSecond, {});
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the plus comes from the false passed for a
    // finished look-through.
    EXPECT_EQ(open.time, "0:00 / 1:02:05+");
    EXPECT_FALSE(open.lengthKnown);
}

}  // namespace
