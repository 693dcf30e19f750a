// The canvas and its strokes: each pixel takes the distance from its centre to the nearest
// segment, which gives the antialiased edge and the glow in one pass.
#include "tools/make-assets/canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/segment_distance.h"

namespace {

// Rates each pixel near a set of polylines by its distance to the closest one and derives both
// core and glow from that number. paintStrokes bounds all the points, widens the box by the
// style's reach, then calls distanceToLines for each pixel centre inside it. At 3 radii the glow
// is down to exp(-9), about 0.0001, so the cut leaves no visible edge.
constexpr float kGlowReach = 3.0f;  // glow radii beyond which the glow is too faint to paint

float distanceToLines(Point p, const std::vector<Polyline>& lines) {
    float nearest = std::numeric_limits<float>::max();
    for (const Polyline& line : lines) {
        // A lone point has no pair for the loop below, so it goes in as a segment whose ends
        // coincide.
        if (line.size() == 1) {
            const Point only = line[0];
            nearest =
                std::min(nearest, distanceToSegment(p.x, p.y, only.x, only.y, only.x, only.y));
        }
        for (std::size_t i = 1; i < line.size(); ++i) {
            nearest = std::min(nearest, distanceToSegment(p.x, p.y, line[i - 1].x, line[i - 1].y,
                                                          line[i].x, line[i].y));
        }
    }
    return nearest;
}

}  // namespace

Colour mix(Colour a, Colour b, float t) {
    return a * (1.0f - t) + b * t;
}

Canvas::Canvas(int w, int h, Colour fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

void paintStrokes(Canvas& canvas, const std::vector<Polyline>& lines, const StrokeStyle& style) {
    const float reach = style.halfWidth + 1 + kGlowReach * style.glowRadius;
    float left = std::numeric_limits<float>::max(), right = -left, bottom = left, top = -left;
    for (const Polyline& line : lines) {
        for (const Point& p : line) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            bottom = std::min(bottom, p.y), top = std::max(top, p.y);
        }
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(left - reach)));
    const int x1 = std::min(canvas.width - 1, static_cast<int>(std::ceil(right + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(bottom - reach)));
    const int y1 = std::min(canvas.height - 1, static_cast<int>(std::ceil(top + reach)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float d = distanceToLines({x + 0.5f, y + 0.5f}, lines);
            // With halfWidth 2, coverage is 1 up to a distance of 1.5, a half at 2 and 0 from 2.5
            // on; the extra 1 in `reach` leaves room for this edge.
            const float coverage = std::clamp(style.halfWidth - d + 0.5f, 0.0f, 1.0f);
            float glow = 0;
            if (style.glowRadius > 0) {
                const float beyond = std::max(d - style.halfWidth, 0.0f) / style.glowRadius;
                glow = std::exp(-beyond * beyond);
            }
            Colour& pixel = canvas.at(x, y);
            // The glow goes in before the core, so full coverage hides it. Strokes of one call
            // share a single glow where they meet, while separate calls add theirs.
            pixel = mix(pixel + style.glow * glow, style.core, coverage);
        }
    }
}
