// Split Screen / My View Only: the lone person facing the computer has the whole window unless
// Split Screen is chosen; two people, or two computers, always share it.
#include "app/view_choice.h"

#include <gtest/gtest.h>

#include "app/drivers.h"
#include "app/menu.h"
#include "app/window_procedure.h"
#include "render/view_layout.h"

namespace {

struct LayoutCase {
    Driver seats[2];
    std::int32_t chosen;  // the view command chosen before, 0 for none
    int onlyView;
    bool myViewOnlyOffered;
};

constexpr LayoutCase kLayoutCases[] = {
    {{Driver::Human, Driver::Human}, 0, kBothViews, false},
    {{Driver::Human, Driver::Human}, kCommandMyViewOnly, kBothViews, false},
    {{Driver::Human, Driver::Normal}, 0, 0, true},
    {{Driver::Easy, Driver::Human}, 0, 1, true},
    {{Driver::Easy, Driver::Human}, kCommandSplitScreen, kBothViews, true},
    {{Driver::Hard, Driver::Easy}, 0, kBothViews, false},
};

TEST(ViewChoiceTest, ALonePersonsViewFillsTheWindowUnlessSplitScreenIsChosen) {
    for (const LayoutCase& layout : kLayoutCases) {
        chooseDriver(0, layout.seats[0]);
        chooseDriver(1, layout.seats[1]);
        updateLocalLayout();
        if (layout.chosen != 0) {
            windowProcedure({platform::MessageKind::Command, layout.chosen, 0, 0});
        }
        updateLocalLayout();
        const std::string seats =
            std::string(driverName(layout.seats[0])) + " / " + driverName(layout.seats[1]);
        EXPECT_EQ(viewLayout.onlyView, layout.onlyView) << seats;
        EXPECT_EQ(menuItemEnabled(kCommandMyViewOnly), layout.myViewOnlyOffered) << seats;
        EXPECT_EQ(menuItemChecked(kCommandSplitScreen), layout.onlyView == kBothViews) << seats;
        EXPECT_EQ(menuItemChecked(kCommandMyViewOnly), layout.onlyView != kBothViews) << seats;
        // Back to the start choice for the next case.
        chooseDriver(0, Driver::Easy);
        chooseDriver(1, Driver::Human);
        updateLocalLayout();
        windowProcedure({platform::MessageKind::Command, kCommandMyViewOnly, 0, 0});
    }
    chooseDriver(0, Driver::Human);
    chooseDriver(1, Driver::Human);
    updateLocalLayout();
    resetMenuChecks();
    EXPECT_EQ(viewLayout.onlyView, kBothViews);
}

}  // namespace
