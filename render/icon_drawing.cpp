// The icon's shapes, and the two ways they are drawn: as SVG elements and painted pixel by
// pixel with a few samples per pixel, layer over layer as an SVG renderer composes them.
#include "render/icon_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "render/segment_distance.h"

namespace {

// Side of the square the shapes are laid out on, in icon units.
constexpr float kSide = 64;
// Samples per pixel along each axis when painting.
constexpr int kSamples = 4;

struct IconPoint {
    float x, y;
};

// One layer of the icon: the rounded tile, a set of round-capped strokes or a disc.
enum class ShapeKind { Tile, Strokes, Disc };
// Both outputs, covers for pixels and svgElement for SVG, read the same fields, so a change to
// what a field means has to be made in both.
struct IconShape {
    ShapeKind kind;
    std::uint32_t colour;  // 0xRRGGBB
    float opacity;
    float size;  // the tile's corner radius, the strokes' width or the disc's radius
    // Empty for the tile. A disc must hold one polyline with at least one point, because
    // lines[0][0] is read unchecked.
    std::vector<std::vector<IconPoint>> lines;  // Strokes: polylines; Disc: its centre
};

// The grid's lines lie every 12 units from 8 to 56.
std::vector<std::vector<IconPoint>> gridLines() {
    std::vector<std::vector<IconPoint>> lines;
    // Runs for 8, 20, 32, 44 and 56, adding a vertical and a horizontal line each time. These
    // values are exact in float, so the <= test does reach 56.
    for (float at = 8; at <= 56; at += 12) {
        lines.push_back({{at, 8}, {at, 56}});
        lines.push_back({{8, at}, {56, at}});
    }
    return lines;
}

// The layers from bottom to top. The order matters to both drawings: a later shape covers the
// earlier ones. The table is built on the first call and reused after that.
const std::vector<IconShape>& iconShapes() {
    static const std::vector<IconShape> shapes = {
        {ShapeKind::Tile, 0x050a1a, 1.0f, 8, {}},
        {ShapeKind::Strokes, 0x1fa8d8, 0.6f, 1, gridLines()},
        {ShapeKind::Strokes, 0xff2020, 1.0f, 4, {{{12, 50}, {28, 50}, {28, 22}, {44, 22}}}},
        {ShapeKind::Strokes, 0x2050ff, 1.0f, 4, {{{52, 14}, {36, 14}, {36, 42}, {20, 42}}}},
        {ShapeKind::Disc, 0xffd0d0, 1.0f, 4, {{{44, 22}}}},
        {ShapeKind::Disc, 0xd0e0ff, 1.0f, 4, {{{20, 42}}}},
    };
    return shapes;
}

// A plain inside-or-outside test for one point, edges included. Soft edges come only from drawIcon
// averaging several such answers per pixel.
bool covers(const IconShape& shape, IconPoint p) {
    switch (shape.kind) {
        case ShapeKind::Tile: {
            const float r = shape.size;
            // The offset from the nearest point of the inner square that spans 8 to 56, so only
            // the corners are rounded. Point (2, 2) is off by 6 and 6: 72 exceeds 64, outside.
            // Point (3, 3) gives 50, inside.
            const float dx = p.x - std::clamp(p.x, r, kSide - r);
            const float dy = p.y - std::clamp(p.y, r, kSide - r);
            return p.x >= 0 && p.x <= kSide && p.y >= 0 && p.y <= kSide &&
                   dx * dx + dy * dy <= r * r;
        }
        case ShapeKind::Strokes:
            for (const auto& line : shape.lines) {
                for (std::size_t i = 1; i < line.size(); ++i) {
                    // Measuring distance to the segment rounds ends and joints by itself, matching
                    // the round caps and joins in the SVG. Returning at the first hit makes the
                    // whole set one layer, so the translucent grid is no stronger where its lines
                    // cross.
                    if (distanceToSegment(p.x, p.y, line[i - 1].x, line[i - 1].y, line[i].x,
                                          line[i].y) <= shape.size / 2)
                        return true;
                }
            }
            return false;
        case ShapeKind::Disc:
            return std::hypot(p.x - shape.lines[0][0].x, p.y - shape.lines[0][0].y) <= shape.size;
    }
    return false;
}

// Shift 16 picks red, 8 green and 0 blue, scaled to 0..1.
float channel(std::uint32_t colour, int shift) {
    return static_cast<float>((colour >> shift) & 0xff) / 255.0f;
}

std::string number(float value) {
    char text[32];
    // %g drops trailing zeros and float noise: 64 gives "64" and 0.6f gives "0.6".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string svgColour(std::uint32_t colour) {
    // Exactly room for '#', six digits and the terminator, so a colour must stay within 24 bits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour));
    return text;
}

std::string svgElement(const IconShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Tile:
            return "<rect width=\"" + number(kSide) + "\" height=\"" + number(kSide) + "\" rx=\"" +
                   number(shape.size) + "\" fill=\"" + svgColour(shape.colour) + "\"/>";
        case ShapeKind::Strokes: {
            std::string path;
            for (const auto& line : shape.lines) {
                for (std::size_t i = 0; i < line.size(); ++i) {
                    // Each polyline starts with its own M, which keeps it from being joined to the
                    // one before. The grid begins "M8 8L8 56M8 8L56 8".
                    path += i == 0 ? 'M' : 'L';
                    path += number(line[i].x);
                    path += ' ';
                    path += number(line[i].y);
                }
            }
            std::string element = "<path d=\"" + path + "\" fill=\"none\" stroke=\"" +
                                  svgColour(shape.colour) + "\" stroke-width=\"" +
                                  number(shape.size) +
                                  "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
            // Only strokes write their opacity; the tile and the discs are fully opaque in the
            // table.
            if (shape.opacity < 1) element += " stroke-opacity=\"" + number(shape.opacity) + "\"";
            return element + "/>";
        }
        case ShapeKind::Disc:
            return "<circle cx=\"" + number(shape.lines[0][0].x) + "\" cy=\"" +
                   number(shape.lines[0][0].y) + "\" r=\"" + number(shape.size) + "\" fill=\"" +
                   svgColour(shape.colour) + "\"/>";
    }
    return {};
}

}  // namespace

IconImage drawIcon(std::int32_t size) {
    IconImage image{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    // At size 16 there are 64 samples across, one unit apart; at size 32 they are half a unit
    // apart.
    const float unitsPerSample = kSide / static_cast<float>(size * kSamples);
    for (std::int32_t y = 0; y < size; ++y) {
        for (std::int32_t x = 0; x < size; ++x) {
            // Premultiplied colour and coverage summed over the pixel's samples.
            float sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // The added half puts each sample at the middle of its cell: at size 16 the
                    // first pixel samples 0.5, 1.5, 2.5 and 3.5.
                    const IconPoint p{(x * kSamples + sx + 0.5f) * unitsPerSample,
                                      (y * kSamples + sy + 0.5f) * unitsPerSample};
                    float sample[4] = {0, 0, 0, 0};
                    for (const IconShape& shape : iconShapes()) {
                        if (!covers(shape, p)) continue;
                        const float a = shape.opacity;
                        // Lays the shape over what is already there. Grid over tile in red: 31 *
                        // 0.6 + 5 * 0.4 = 20.6, stored as 21 where the grid fills the pixel.
                        sample[0] = channel(shape.colour, 16) * a + sample[0] * (1 - a);
                        sample[1] = channel(shape.colour, 8) * a + sample[1] * (1 - a);
                        sample[2] = channel(shape.colour, 0) * a + sample[2] * (1 - a);
                        sample[3] = a + sample[3] * (1 - a);
                    }
                    for (int c = 0; c < 4; ++c) sum[c] += sample[c];
                }
            }
            std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            const float alpha = sum[3];
            for (int c = 0; c < 3; ++c) {
                // Dividing by the summed coverage gives straight colour, and the sample count
                // cancels out. The min keeps rounding from pushing 255 past a byte, and an
                // uncovered pixel avoids dividing by zero.
                out[c] = alpha > 0 ? static_cast<std::uint8_t>(
                                         std::lround(255.0f * std::min(1.0f, sum[c] / alpha)))
                                   : 0;
            }
            // Coverage is averaged over all 16 samples: 8 covered by the tile give 127.5, rounded
            // to 128.
            out[3] = static_cast<std::uint8_t>(
                std::lround(255.0f * alpha / static_cast<float>(kSamples * kSamples)));
        }
    }
    return image;
}

std::string iconSvg() {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(kSide) +
                      "\" height=\"" + number(kSide) + "\" viewBox=\"0 0 " + number(kSide) + " " +
                      number(kSide) + "\">\n";
    // SVG paints elements in document order, so table order gives the same layering as drawIcon.
    for (const IconShape& shape : iconShapes()) svg += "  " + svgElement(shape) + "\n";
    return svg + "</svg>\n";
}
