// What the scene and the overlays of a view share: the aspect ratio and the near plane.
#pragma once
#include "game/game_state.h"
#include "render/view_layout.h"

// Distance of the near clipping plane from the eye, world units.
inline constexpr double kNearPlane = 0.1;

// A view's width over its height, rounded to single precision. Needs viewportHalfHeight > 0.
inline float viewAspect() {
    return static_cast<float>(gameState.viewportWidth) / static_cast<float>(viewHeight());
}

// Whether the views have any pixels to draw into: a client below 2 pixels high has none.
inline bool viewsHaveArea() {
    return gameState.viewportHalfHeight > 0;
}
