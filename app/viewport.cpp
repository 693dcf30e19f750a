// The client size and the GL viewport.
#include "app/viewport.h"

#include "app/shell_state.h"
#include "game/game_state.h"
#include "render/frame_drawing.h"
#include "render/view_layout.h"

// A height of 0 becomes 1 before anything uses it, so clientHeight is never recorded as 0, though
// the half height can be: 1 / 2 gives 0.
void resizeViews(std::int32_t width, std::int32_t height) {
    if (height == 0) height = 1;
    if (shellState.drawing && shellState.renderContext) coverClientArea(width, height);
    gameState.viewportWidth = width;
    gameState.viewportHalfHeight = height / 2;
    viewLayout.clientHeight = height;
}
