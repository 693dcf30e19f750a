// The tournament's interval: Wilson's score interval at 95 %, checked against values worked out
// by hand, and its edges, where the normal approximation would leave 0..1.
#include <gtest/gtest.h>

#include "tools/arena-duel/duel_table.h"

namespace {

struct IntervalCase {
    int wins, trials;
    double low, high;
};

TEST(DuelTableTest, WilsonIntervalsAtNinetyFivePercent) {
    const IntervalCase cases[] = {
        {50, 100, 0.4038, 0.5962}, {150, 200, 0.6856, 0.8051}, {0, 10, 0.0, 0.2775},
        {10, 10, 0.7225, 1.0},     {0, 0, 0.0, 1.0},
    };
    for (const IntervalCase& c : cases) {
        const ShareInterval interval = wilsonInterval(c.wins, c.trials);
        EXPECT_NEAR(interval.low, c.low, 5e-4) << c.wins << "/" << c.trials;
        EXPECT_NEAR(interval.high, c.high, 5e-4) << c.wins << "/" << c.trials;
    }
}

}  // namespace
