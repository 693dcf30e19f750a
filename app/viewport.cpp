// The client size and the GL viewport.
#include "app/viewport.h"

#include <GL/gl.h>

#include "app/shell_state.h"
#include "game/game_state.h"

void resizeViews(std::int32_t width, std::int32_t height) {
    if (height == 0) height = 1;
    // Each frame sets its two views' own viewports; this one covers the window until then.
    if (shellState.drawing && shellState.renderContext) glViewport(0, 0, width, height);
    gameState.viewportWidth = width;
    gameState.viewportHalfHeight = height / 2;
}
