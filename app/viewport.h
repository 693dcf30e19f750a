// The client area's size as the two views use it: each view is the full width and half the
// height.
#pragma once
#include <cstdint>

// Records a new client size in pixels: viewportWidth = width, viewportHalfHeight = height / 2
// (an odd height loses its top row to neither view; 0 is taken as 1). Sets the GL viewport to
// the whole client area when frames draw and a rendering context exists.
void resizeViews(std::int32_t width, std::int32_t height);
