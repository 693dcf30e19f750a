// The stroke font's glyphs. Curves are arcs of ellipses cut into short segments; y counts
// upward from the baseline, as on the canvas.
#include "tools/make-assets/stroke_font.h"

#include <cmath>
#include <numbers>

namespace {

// Builds text out of polylines in two stages. glyphFor gives a character's strokes in font units,
// made of straight points and arcs that `then` chains into one line. textStrokes measures the
// whole text with advance, finds the left end that centres it, and then scales and shifts each
// glyph to the pen. Measuring and drawing both rely on advance, so a change in spacing keeps the
// text centred.
constexpr float kGlyphWidth = 4;    // font units
constexpr float kGlyphHeight = 6;   // font units
constexpr float kLetterGap = 1.6f;  // font units between glyphs
constexpr float kSpaceWidth = 3;    // font units
constexpr int kArcSegmentsPerTurn = 48;

using Glyph = std::vector<Polyline>;

// Points along an ellipse around (cx, cy) from angle `from` to `to`, degrees counter-clockwise
// from +x; `to` below `from` runs clockwise.
Polyline arc(float cx, float cy, float rx, float ry, float from, float to) {
    // The count follows the sweep: 90 degrees give 12 segments, a full turn 48. The floor of 2
    // keeps a very short arc from having no segments, which would divide by zero below.
    const int segments =
        std::max(2, static_cast<int>(std::abs(to - from) / 360.0f * kArcSegmentsPerTurn));
    Polyline points;
    for (int i = 0; i <= segments; ++i) {
        const float degrees = from + (to - from) * static_cast<float>(i) / segments;
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        points.push_back({cx + rx * std::cos(radians), cy + ry * std::sin(radians)});
    }
    return points;
}

// The end of `first` and the start of `second` become neighbours in one polyline, so any gap
// between them is drawn as a straight segment. Several glyphs use this for their straight parts.
Polyline then(Polyline first, const Polyline& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Turns the glyph about the middle of its box, (2, 3): a point at (0, 6) lands on (4, 0). It moves
// points only, so strokes keep their order.
Glyph turnedHalfWay(Glyph glyph) {
    for (Polyline& line : glyph) {
        for (Point& p : line) p = {kGlyphWidth - p.x, kGlyphHeight - p.y};
    }
    return glyph;
}

// The stem comes down to (0.2, 3) and the bowl starts at (0.1, 1.9), so the joint is a short
// straight piece. Running from 180 to 540 takes the bowl once round, back to that start.
Glyph six() {
    return {then(arc(2.1f, 3.0f, 1.9f, 3.0f, 60, 180), arc(2.0f, 1.9f, 1.9f, 1.9f, 180, 540))};
}

Glyph glyphFor(char c) {
    switch (c) {
        case '0':
            return {arc(2, 3, 2, 3, 0, 360)};
        case '1':
            return {{{0.7f, 4.6f}, {2.2f, 6}, {2.2f, 0}}, {{0.8f, 0}, {3.6f, 0}}};
        case '2':
            // The arc stops at -35 degrees, near (3.6, 3.0), and the join to (0, 0) draws the
            // slanting stroke.
            return {then(arc(2, 4.1f, 1.9f, 1.9f, 160, -35), Polyline{{0, 0}, {4, 0}})};
        case '3':
            return {then(arc(2, 4.55f, 1.7f, 1.45f, 150, -90), arc(2, 1.6f, 2, 1.6f, 90, -150))};
        case '4':
            return {{{3, 0}, {3, 6}, {0, 1.7f}, {4, 1.7f}}};
        case '5':
            return {then(Polyline{{3.8f, 6}, {0.5f, 6}, {0.3f, 3.3f}},
                         arc(2, 1.95f, 2, 1.95f, 135, -150))};
        case '6':
            return six();
        case '7':
            return {{{0, 6}, {4, 6}, {1.4f, 0}}};
        case '8':
            return {arc(2, 4.6f, 1.65f, 1.4f, 0, 360), arc(2, 1.65f, 2, 1.65f, 0, 360)};
        case '9':
            return turnedHalfWay(six());
        case 'A':
            return {{{0, 0}, {2, 6}, {4, 0}}, {{0.7f, 2.1f}, {3.3f, 2.1f}}};
        case 'C':
            return {arc(2.2f, 3, 2.2f, 3, 50, 310)};
        case 'D':
            return {then(Polyline{{0, 0}, {0, 6}, {1.4f, 6}},
                         then(arc(1.4f, 3, 2.6f, 3, 90, -90), Polyline{{0, 0}}))};
        case 'E':
            return {{{4, 6}, {0, 6}, {0, 0}, {4, 0}}, {{0, 3.1f}, {3, 3.1f}}};
        case 'I':
            return {{{2, 0}, {2, 6}}, {{1, 6}, {3, 6}}, {{1, 0}, {3, 0}}};
        case 'L':
            return {{{0, 6}, {0, 0}, {4, 0}}};
        case 'N':
            return {{{0, 0}, {0, 6}, {4, 0}, {4, 6}}};
        case 'P':
            return {then(Polyline{{0, 0}, {0, 6}, {2.4f, 6}},
                         then(arc(2.4f, 4.4f, 1.6f, 1.6f, 90, -90), Polyline{{0, 2.8f}}))};
        case 'R':
            return {then(Polyline{{0, 0}, {0, 6}, {2.4f, 6}},
                         then(arc(2.4f, 4.4f, 1.6f, 1.6f, 90, -90), Polyline{{0, 2.8f}})),
                    {{2, 2.8f}, {4, 0}}};
        case 'S':
            // Both arcs touch (2, 3): the upper runs counter-clockwise down to it and the lower
            // leaves it clockwise, which reverses the bend without a corner.
            return {then(arc(2, 4.5f, 1.9f, 1.5f, 15, 270), arc(2, 1.5f, 2, 1.5f, 90, -165))};
        case 'U':
            return {then(then(Polyline{{0, 6}}, arc(2, 2, 2, 2, 180, 360)), Polyline{{4, 6}})};
        case 'W':
            return {{{0, 6}, {1, 0}, {2, 4.2f}, {3, 0}, {4, 6}}};
        case 'Y':
            return {{{0, 6}, {2, 3}, {4, 6}}, {{2, 3}, {2, 0}}};
        default:
            // No strokes, yet advance still moves the pen, so an unknown character leaves a gap as
            // wide as a glyph.
            return {};
    }
}

float advance(char c) {
    return c == ' ' ? kSpaceWidth : kGlyphWidth + kLetterGap;
}

}  // namespace

std::vector<Polyline> textStrokes(const std::string& text, float centreX, float centreY,
                                  float height, float xScale) {
    const float unit = height / kGlyphHeight;
    // Starting one gap below zero cancels the gap that advance adds after the last glyph: two
    // digits give -1.6 + 5.6 + 5.6 = 9.6, which is 4 + 1.6 + 4.
    float width = -kLetterGap;
    for (char c : text) width += advance(c);
    float penX = centreX - width * unit * xScale / 2;
    const float baseY = centreY - height / 2;

    std::vector<Polyline> strokes;
    for (char c : text) {
        for (Polyline line : glyphFor(c)) {
            // Only x takes xScale, here and in the pen's steps, so squeezed text keeps its full
            // height.
            for (Point& p : line) p = {penX + p.x * unit * xScale, baseY + p.y * unit};
            strokes.push_back(std::move(line));
        }
        penX += advance(c) * unit * xScale;
    }
    return strokes;
}
