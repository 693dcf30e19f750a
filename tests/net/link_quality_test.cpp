// The link's figures a second at a time: packets lost counted from the numbers heard, through a
// wrap of the numbers and past late and repeated packets; stalls and lost packets warn, a clean
// second does not; corrections a second from the rollback's count.
#include "net/link_quality.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SecondCase {
    const char* what;
    std::int32_t firstSecond;           // packets of a first, clean second, numbered from 0
    std::vector<std::int32_t> numbers;  // the second measured: offsets from the first's end
    std::int64_t stalls;                // frames waited in it
    std::int32_t lossPercent;
    bool degraded;
};

std::vector<std::int32_t> upTo(std::int32_t count, std::int32_t skipEvery) {
    std::vector<std::int32_t> numbers;
    for (std::int32_t i = 0; i < count; ++i) {
        if (skipEvery == 0 || i % skipEvery != 1) numbers.push_back(i);
    }
    return numbers;
}

const SecondCase kSeconds[] = {
    {"every packet", 120, upTo(120, 0), 0, 0, false},
    {"one in ten lost", 120, upTo(120, 10), 0, 10, true},
    {"one in fifty lost", 120, upTo(100, 50), 0, 2, false},
    {"the numbers wrap", 65500, upTo(120, 0), 0, 0, false},
    {"the numbers wrap, one in five lost", 65500, upTo(120, 5), 0, 20, true},
    {"late and repeated packets", 120, {0, 2, 1, 3, 3, 4, 6, 5, 7}, 0, 0, false},
    {"a stall, nothing lost", 120, upTo(120, 0), 3, 0, true},
};

TEST(LinkQuality, EachSecondCountsLostPacketsAndWarnsOfLossAndStalls) {
    for (const SecondCase& c : kSeconds) {
        SCOPED_TRACE(c.what);
        LinkQuality q{};
        RollbackStats stats{};
        measureLinkQuality(q, 5000, 2, 1, stats);
        std::uint16_t number = 0;
        for (std::int32_t i = 0; i < c.firstSecond; ++i) notePeerPacket(q, number++);
        measureLinkQuality(q, 6000, 2, 1, stats);
        ASSERT_EQ(q.seconds, 1);
        EXPECT_EQ(q.figures.lossPercent, 0) << "a clean first second";
        for (std::int32_t offset : c.numbers) {
            notePeerPacket(q, static_cast<std::uint16_t>(number + offset));
        }
        stats.rollbacks = 7;
        stats.waitingFrames = c.stalls;
        measureLinkQuality(q, 6999, 2, 1, stats);
        EXPECT_EQ(q.seconds, 1) << "not a second yet";
        measureLinkQuality(q, 7000, 2, 1, stats);
        ASSERT_EQ(q.seconds, 2);
        EXPECT_EQ(q.figures.lossPercent, c.lossPercent);
        EXPECT_EQ(q.figures.stalls, c.stalls);
        EXPECT_EQ(q.figures.degraded, c.degraded);
        EXPECT_EQ(q.degradedSeconds, c.degraded ? 1 : 0);
        EXPECT_DOUBLE_EQ(q.figures.rollbacksPerSecond, 7.0);
    }
}

TEST(LinkQuality, PacketsLostBeforeTheFirstHeardCount) {
    LinkQuality q{};
    const RollbackStats stats{};
    measureLinkQuality(q, 0, 2, 1, stats);
    for (std::uint16_t number = 10; number < 40; ++number) notePeerPacket(q, number);
    measureLinkQuality(q, 1000, 2, 1, stats);
    EXPECT_EQ(q.figures.lossPercent, 25);
    EXPECT_EQ(matchLossPercent(q), 25);
}

}  // namespace
