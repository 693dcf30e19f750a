// The game's icon, drawn in code: a dark rounded tile, a faint grid and the two riders' trails
// on a 64-unit square. The one drawing gives the SVG file and the pixel images at any size.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A square RGBA picture, 8 bits a channel, straight alpha, rows from the top.
struct IconImage {
    std::int32_t size = 0;
    std::vector<std::uint8_t> rgba;
};

// The icon painted at `size` x `size` pixels (size at least 1), antialiased.
IconImage drawIcon(std::int32_t size);

// The icon as a standalone SVG document.
std::string iconSvg();
