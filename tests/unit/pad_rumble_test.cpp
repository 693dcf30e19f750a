// A crash shakes the crashed player's pad once, at the frame the crash is flagged.
#include "app/pad_rumble.h"

#include <gtest/gtest.h>

#include "logic_fixture.h"

namespace {

class PadRumbleTest : public LogicTest {
   protected:
    void SetUp() override {
        LogicTest::SetUp();
        rumbleNewCrashes();  // the fresh round is the starting point
        sim::resetInput(true, true, true, true);
    }
};

TEST_F(PadRumbleTest, EachCrashShakesItsPlayersPadOnce) {
    two().crashed = true;
    rumbleNewCrashes();
    EXPECT_EQ(sim::padRumbles(0), 1) << "the first pad is player 2's";
    EXPECT_EQ(sim::padRumbles(1), 0);
    rumbleNewCrashes();
    EXPECT_EQ(sim::padRumbles(0), 1) << "a crash already felt is not felt again";

    one().crashed = true;
    rumbleNewCrashes();
    EXPECT_EQ(sim::padRumbles(1), 1) << "the second pad is player 1's";

    resetRound();
    rumbleNewCrashes();
    two().crashed = true;
    rumbleNewCrashes();
    EXPECT_EQ(sim::padRumbles(0), 2) << "the next round's crash shakes again";
}

}  // namespace
