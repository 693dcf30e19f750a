// The menu bar's hint: how to begin before the first play, naming a computer opponent, and
// afterwards each seat a computer drives; nothing once two people play.
#include "app/status_line.h"

#include <gtest/gtest.h>

#include "app/drivers.h"
#include "app/menu.h"
#include "app/shell_state.h"
#include "app/window_procedure.h"
#include "game/game_state.h"

namespace {

struct HintCase {
    Driver seats[2];
    bool played;
    const char* hint;
};

constexpr HintCase kHintCases[] = {
    {{Driver::Human, Driver::Human}, false, "Esc to play: P1 mouse, P2 keys , and ."},
    {{Driver::Human, Driver::Human}, true, ""},
    {{Driver::Human, Driver::Normal}, false, "Esc: you (mouse) vs Normal computer"},
    {{Driver::Human, Driver::Normal}, true, "Player 2: Computer (Normal)"},
    {{Driver::Hard, Driver::Human}, false, "Esc: Hard computer vs you (keys , .)"},
    {{Driver::Hard, Driver::Human}, true, "Player 1: Computer (Hard)"},
    {{Driver::Normal, Driver::Normal}, false, "Esc to watch: Normal vs Normal computer"},
    {{Driver::Hard, Driver::Easy}, true, "Computers: P1 Hard, P2 Easy"},
};

// The free space of a 640-pixel window's menu bar shows 39 characters.
constexpr std::size_t kLongestHint = 39;

TEST(StatusLineTest, TheHintSaysHowToBeginAndWhichSeatsAComputerDrives) {
    for (const HintCase& hint : kHintCases) {
        chooseDriver(0, hint.seats[0]);
        chooseDriver(1, hint.seats[1]);
        EXPECT_EQ(shellHint(hint.played), hint.hint)
            << driverName(hint.seats[0]) << " / " << driverName(hint.seats[1]) << ", played "
            << hint.played;
        EXPECT_LE(shellHint(hint.played).size(), kLongestHint) << hint.hint;
    }
    chooseDriver(0, Driver::Human);
    chooseDriver(1, Driver::Human);
    resetMenuChecks();
}

// A points choice a score has already reached is refused as before, and the refusal is told
// until the next key or command.
TEST(StatusLineTest, ARefusedPointsChoiceIsToldUntilTheNextCommand) {
    gameState = initialGameState();
    gameState.players[0].score = 4;
    gameState.players[1].score = 2;
    windowProcedure({platform::MessageKind::Command, kCommandThreePoints, 0, 0});
    EXPECT_EQ(gameState.pointsToWin, 5);
    EXPECT_TRUE(menuItemChecked(kCommandFivePoints));
    EXPECT_EQ(shellState.refusedPoints, 3);
    windowProcedure({platform::MessageKind::Command, kCommandTenPoints, 0, 0});
    EXPECT_EQ(gameState.pointsToWin, 10);
    EXPECT_EQ(shellState.refusedPoints, 0);
    gameState = initialGameState();
    resetMenuChecks();
}

}  // namespace
