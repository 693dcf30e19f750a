// The rendering context's pixel format and the palette of a palette-based format.
#include "app/pixel_format.h"

namespace {

// Bits of colour a palette can cover at most (256 entries).
constexpr std::uint8_t kLargestPaletteBits = 8;

// The palette made by createPalette; empty when there is none. Made at window creation,
// emptied at its destruction.
std::vector<PaletteEntry> palette;

// One component of entry `index`: its bit field stretched to 0..255, truncated. A component
// with no bits is 0 (its mask is 0 and stretching it would divide by zero), and so is one
// shifted beyond the index.
std::uint8_t component(std::uint32_t index, std::uint8_t bits, std::uint8_t shift) {
    const std::uint8_t mask = static_cast<std::uint8_t>((1u << bits) - 1u);
    constexpr std::uint8_t kIndexBits = 32;
    if (mask == 0 || shift >= kIndexBits) return 0;
    const std::uint32_t field = (index >> shift) & mask;
    return static_cast<std::uint8_t>(field * 255.0 / mask);
}

}  // namespace

platform::ContextRequest setPixelFormatForWindow() {
    return {(kPixelFormat.dwFlags & kDoubleBuffer) != 0, kPixelFormat.cColorBits,
            kPixelFormat.cDepthBits};
}

std::vector<PaletteEntry> paletteFor(const platform::PixelFormatInfo& format) {
    std::vector<PaletteEntry> entries;
    if (!format.needsPalette || format.colorBits > kLargestPaletteBits) return entries;
    const std::uint32_t count = 1u << format.colorBits;
    entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        entries.push_back({component(i, format.redBits, format.redShift),
                           component(i, format.greenBits, format.greenShift),
                           component(i, format.blueBits, format.blueShift), 0});
    }
    return entries;
}

bool createPalette() {
    palette = paletteFor(platform::describePixelFormat());
    return !palette.empty();
}

void releasePalette() {
    palette.clear();
    palette.shrink_to_fit();
}
