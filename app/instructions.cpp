// The Instructions panel's changed-controls lines, rebuilt only when a binding changed.
#include "app/instructions.h"

#include <algorithm>
#include <vector>

#include "app/menu.h"
#include "devices/controls.h"
#include "settings/controls_dialog.h"

namespace {

// The bindings the panel last showed. Empty from program start; written by
// refreshInstructions.
std::vector<ControlBinding> shownBindings;

bool sameBinding(const ControlBinding& a, const ControlBinding& b) {
    return a.player == b.player && a.action == b.action && a.device == b.device && a.code == b.code;
}

}  // namespace

void refreshInstructions() {
    const std::span<const ControlBinding> now = currentBindings();
    if (!shownBindings.empty() && std::equal(now.begin(), now.end(), shownBindings.begin(),
                                             shownBindings.end(), sameBinding)) {
        return;
    }
    shownBindings.assign(now.begin(), now.end());
    showChangedControls(changedControlLines());
}
