// The Driver popups: a command puts a computer of its skill in the seat or gives the seat back
// to the local controls, and moves that player's check mark only.
#include <gtest/gtest.h>

#include "app/drivers.h"
#include "app/menu.h"
#include "app/seats.h"
#include "app/window_procedure.h"
#include "computer/computer_seat.h"

namespace {

class DriversTest : public ::testing::Test {
   protected:
    void TearDown() override {
        chooseDriver(0, Driver::Human);
        chooseDriver(1, Driver::Human);
        resetMenuChecks();
    }
};

void command(std::int32_t id) {
    windowProcedure({platform::MessageKind::Command, id, 0, 0});
}

TEST_F(DriversTest, TheMenuChoosesEachSeatsDriver) {
    resetMenuChecks();
    EXPECT_TRUE(menuItemChecked(kCommandPlayerOneHuman));
    EXPECT_TRUE(menuItemChecked(kCommandPlayerTwoHuman));

    command(kCommandPlayerTwoComputerHard);
    EXPECT_FALSE(seatIsLocal(1));
    EXPECT_TRUE(seatIsLocal(0));
    EXPECT_EQ(computerSkill(1), Skill::Hard);
    EXPECT_TRUE(menuItemChecked(kCommandPlayerTwoComputerHard));
    EXPECT_FALSE(menuItemChecked(kCommandPlayerTwoHuman));
    EXPECT_TRUE(menuItemChecked(kCommandPlayerOneHuman));

    command(kCommandPlayerOneComputerEasy);
    command(kCommandPlayerTwoComputerNormal);
    EXPECT_EQ(computerSkill(0), Skill::Easy);
    EXPECT_EQ(computerSkill(1), Skill::Normal);
    EXPECT_FALSE(menuItemChecked(kCommandPlayerTwoComputerHard));

    command(kCommandPlayerTwoHuman);
    EXPECT_TRUE(seatIsLocal(1));
    EXPECT_FALSE(seatIsLocal(0));
    EXPECT_EQ(seatDriver(1), Driver::Human);
    EXPECT_TRUE(menuItemChecked(kCommandPlayerTwoHuman));
    EXPECT_FALSE(menuItemChecked(kCommandPlayerTwoComputerNormal));
}

}  // namespace
