// The local game's view layout from the seats and the player's choice.
#include "app/view_choice.h"

#include "app/drivers.h"
#include "app/menu.h"
#include "render/view_layout.h"

namespace {

// Whether a lone person's view fills the window. True from program start; changed by the two
// commands alone.
bool lonePlayerViewWanted = true;

bool computerSeat(int player) {
    return seatDriver(player) != Driver::Human;
}

}  // namespace

bool chooseViewCommand(std::int32_t id) {
    if (id != kCommandSplitScreen && id != kCommandMyViewOnly) return false;
    lonePlayerViewWanted = id == kCommandMyViewOnly;
    updateLocalLayout();
    return true;
}

void updateLocalLayout() {
    // The person's seat when exactly one seat has a person.
    const int lonePerson = computerSeat(0) == computerSeat(1) ? kBothViews
                           : computerSeat(0)                  ? 1
                                                              : 0;
    viewLayout.onlyView = lonePlayerViewWanted ? lonePerson : kBothViews;
    enableMenuItem(kCommandMyViewOnly, lonePerson != kBothViews);
    checkMenuItem(kCommandSplitScreen, viewLayout.onlyView == kBothViews);
    checkMenuItem(kCommandMyViewOnly, viewLayout.onlyView != kBothViews);
}

struct ViewChoicePart {
    bool lonePlayerViewWanted;
};

std::shared_ptr<const ViewChoicePart> saveViewChoicePart() {
    return std::make_shared<const ViewChoicePart>(ViewChoicePart{lonePlayerViewWanted});
}

void restoreViewChoicePart(const ViewChoicePart& part) {
    lonePlayerViewWanted = part.lonePlayerViewWanted;
}
