// The menu bar's hint: how to begin before the first play, naming a computer opponent, and
// afterwards each seat a computer drives; nothing once two people play.
#include "app/status_line.h"

#include <gtest/gtest.h>

#include "app/drivers.h"
#include "app/menu.h"

namespace {

struct HintCase {
    Driver seats[2];
    bool played;
    const char* hint;
};

constexpr HintCase kHintCases[] = {
    {{Driver::Human, Driver::Human}, false, "Press Esc to play: P1 mouse, P2 keys , ."},
    {{Driver::Human, Driver::Human}, true, ""},
    {{Driver::Human, Driver::Normal}, false, "Press Esc: P1 mouse vs Computer (Normal)"},
    {{Driver::Human, Driver::Normal}, true, "Player 2: Computer (Normal)"},
    {{Driver::Hard, Driver::Human}, false, "Press Esc: Computer (Hard) vs P2 keys , ."},
    {{Driver::Hard, Driver::Human}, true, "Player 1: Computer (Hard)"},
    {{Driver::Hard, Driver::Easy}, false, "Press Esc: Computer (Hard) vs Computer (Easy)"},
    {{Driver::Hard, Driver::Easy}, true, "P1 Computer (Hard), P2 Computer (Easy)"},
};

TEST(StatusLineTest, TheHintSaysHowToBeginAndWhichSeatsAComputerDrives) {
    for (const HintCase& hint : kHintCases) {
        chooseDriver(0, hint.seats[0]);
        chooseDriver(1, hint.seats[1]);
        EXPECT_EQ(shellHint(hint.played), hint.hint)
            << driverName(hint.seats[0]) << " / " << driverName(hint.seats[1]) << ", played "
            << hint.played;
    }
    chooseDriver(0, Driver::Human);
    chooseDriver(1, Driver::Human);
    resetMenuChecks();
}

}  // namespace
