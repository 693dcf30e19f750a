// The tournament's matches are its own: a match plays the same whatever its worker played
// before it, so a table is the same for any count of workers.
#include <gtest/gtest.h>

#include "tools/arena-duel/duel.h"

namespace {

// Four matches of a computer seat against the baseline seat, by two workers (each plays its second
// match after its first) and in this process one after the other: the seats' minds, the clocks
// and the shell must carry nothing from one match into the next.
TEST(DuelTest, AMatchPlaysTheSameWhateverItsWorkerPlayedBefore) {
    ASSERT_TRUE(startDuelGame());
    const DuelResult shared = playDuel(DuelDriver::Easy, DuelDriver::Baseline, 4, 3, 2);
    const DuelResult inTurn = playDuel(DuelDriver::Easy, DuelDriver::Baseline, 4, 3, 1);
    stopDuelGame();
    EXPECT_EQ(inTurn.wins, shared.wins);
    EXPECT_EQ(inTurn.losses, shared.losses);
    EXPECT_EQ(inTurn.draws, shared.draws);
    EXPECT_EQ(inTurn.roundsLost, shared.roundsLost);
    EXPECT_EQ(inTurn.selfTraps, shared.selfTraps);
    // Game time to the frame: each match's frames are its own draws.
    EXPECT_EQ(inTurn.gameSeconds, shared.gameSeconds);
}

}  // namespace
