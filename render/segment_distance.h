// The distance from a point to a line segment, shared by everything that paints strokes.
#pragma once
#include <algorithm>
#include <cmath>

// The distance from (px, py) to the segment from (ax, ay) to (bx, by), in the same units; the
// distance to the point a when the segment has no length.
inline float distanceToSegment(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float lengthSquared = dx * dx + dy * dy;
    float t = lengthSquared > 0 ? ((px - ax) * dx + (py - ay) * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}
