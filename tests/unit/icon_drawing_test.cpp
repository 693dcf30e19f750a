// The icon drawing: at every size the desktops use, the same picture (clear corners, the dark
// tile, each trail in its colour, the riders' heads), and an SVG document of the same shapes.
#include "render/icon_drawing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace {

using Rgba = std::array<int, 4>;

// The colour at a point given in the icon's 64-unit square.
Rgba colourAt(const IconImage& image, float x, float y) {
    const int px = static_cast<int>(x * image.size / 64.0f);
    const int py = static_cast<int>(y * image.size / 64.0f);
    const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(py) * image.size + px) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void expectNear(const Rgba& actual, const Rgba& expected, const char* what, int size) {
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(actual[c], expected[c], 2) << what << " at " << size << " px, channel " << c;
    }
}

TEST(IconDrawing, SamePictureAtEveryDesktopSize) {
    struct Probe {
        const char* what;
        float x, y;
        Rgba colour;
    };
    // Points well inside one shape each, so every size shows them in full.
    const Probe probes[] = {
        {"the rounded-off corner", 0.5f, 0.5f, {0, 0, 0, 0}},
        {"the tile between grid lines", 14, 14, {0x05, 0x0a, 0x1a, 255}},
        {"player 1's red trail", 20, 50, {0xff, 0x20, 0x20, 255}},
        {"player 2's blue trail", 36, 30, {0x20, 0x50, 0xff, 255}},
        {"player 1's head", 44, 22, {0xff, 0xd0, 0xd0, 255}},
        {"player 2's head", 20, 42, {0xd0, 0xe0, 0xff, 255}},
    };
    for (int size : {32, 48, 64, 128, 256}) {
        const IconImage image = drawIcon(size);
        ASSERT_EQ(image.size, size);
        ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(size) * size * 4);
        for (const Probe& probe : probes) {
            expectNear(colourAt(image, probe.x, probe.y), probe.colour, probe.what, size);
        }
    }
}

TEST(IconDrawing, GridShowsThroughAtItsOpacity) {
    // A grid line away from the trails: 60 % of its colour over the tile.
    const Rgba line = colourAt(drawIcon(256), 56, 32.5f);
    const auto over = [](int top, int tile) {
        return static_cast<int>(std::lround(0.6 * top + 0.4 * tile));
    };
    expectNear(line, {over(0x1f, 0x05), over(0xa8, 0x0a), over(0xd8, 0x1a), 255}, "grid line", 256);
}

TEST(IconDrawing, SmallestIconKeepsItsEdgesSoft) {
    // At 16 px the rounded corner falls inside the corner pixel: partly covered, not cut off
    // or left square, while the tile's inside is opaque.
    const IconImage image = drawIcon(16);
    EXPECT_GT(colourAt(image, 0, 0)[3], 0);
    EXPECT_LT(colourAt(image, 0, 0)[3], 255);
    EXPECT_EQ(colourAt(image, 8, 8)[3], 255);
}

TEST(IconDrawing, SvgHoldsTheSameShapes) {
    const std::string svg = iconSvg();
    for (const char* part :
         {"viewBox=\"0 0 64 64\"", "<rect width=\"64\" height=\"64\" rx=\"8\" fill=\"#050a1a\"/>",
          "d=\"M12 50L28 50L28 22L44 22\"", "stroke=\"#ff2020\"", "d=\"M52 14L36 14L36 42L20 42\"",
          "stroke=\"#2050ff\"", "stroke-opacity=\"0.6\"",
          "<circle cx=\"44\" cy=\"22\" r=\"4\" fill=\"#ffd0d0\"/>",
          "<circle cx=\"20\" cy=\"42\" r=\"4\" fill=\"#d0e0ff\"/>"}) {
        EXPECT_NE(svg.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

}  // namespace
