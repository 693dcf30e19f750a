// The drawing of a frame.
#include "render/frame_drawing.h"

void beginViews() {}
void drawPlayerView(int) {}
void drawCrashEffects(int, const bool*) {}
void drawOverlaysUpToWinner(int) {}
void drawOverlaysFromWinner(int) {}
