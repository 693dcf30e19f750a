// The canvas the generated images are painted on, linear RGB in floats with row 0 at the bottom
// as in a BMP file, and the antialiased glowing strokes that draw lines and glyphs on it.
#pragma once
#include <vector>

struct Colour {
    float r = 0, g = 0, b = 0;
};

inline Colour operator*(Colour c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}
inline Colour operator+(Colour a, Colour b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}

// `a` where t is 0, `b` where t is 1, in between linearly.
Colour mix(Colour a, Colour b, float t);

// A width × height picture; pixel (x, y) covers [x, x+1) × [y, y+1), y counted upward.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;

    Canvas(int w, int h, Colour fill = {});
    Colour& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A point in pixels on the canvas.
struct Point {
    float x = 0, y = 0;
};
using Polyline = std::vector<Point>;

// How strokes look: a solid core `halfWidth` pixels either side of the line with an antialiased
// edge, over a glow that falls off over `glowRadius` pixels beyond it (none when 0).
struct StrokeStyle {
    float halfWidth = 1;
    Colour core;
    float glowRadius = 0;
    Colour glow;
};

// Paints the polylines onto the canvas: their glow added to what is there, their core over it.
void paintStrokes(Canvas& canvas, const std::vector<Polyline>& lines, const StrokeStyle& style);
