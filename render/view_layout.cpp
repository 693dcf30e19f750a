// The views' share of the client area.
#include "render/view_layout.h"

#include "game/game_state.h"

ViewLayout viewLayout = {kBothViews, 0};

std::int32_t viewHeight() {
    return viewLayout.onlyView == kBothViews ? gameState.viewportHalfHeight
                                             : viewLayout.clientHeight;
}
