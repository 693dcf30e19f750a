// Render state and texture set.
#include "render/render_state.h"

TextureSet textures{};

void initRenderState() {}
