// The pixel format the window's rendering context is asked for, and the colour palette that a
// palette-based format would need.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/window.h"

// The 40-byte pixel format descriptor of the desktop GL convention, field for field.
struct PixelFormatDescriptor {
    std::uint16_t nSize;
    std::uint16_t nVersion;
    std::uint32_t dwFlags;
    std::uint8_t iPixelType;
    std::uint8_t cColorBits;
    std::uint8_t cRedBits, cRedShift, cGreenBits, cGreenShift, cBlueBits, cBlueShift;
    std::uint8_t cAlphaBits, cAlphaShift;
    std::uint8_t cAccumBits, cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
    std::uint8_t cDepthBits;
    std::uint8_t cStencilBits;
    std::uint8_t cAuxBuffers;
    std::uint8_t iLayerType;
    std::uint8_t bReserved;
    std::uint32_t dwLayerMask, dwVisibleMask, dwDamageMask;
};
static_assert(sizeof(PixelFormatDescriptor) == 40);

// dwFlags bits.
inline constexpr std::uint32_t kDrawToWindow = 0x04;
inline constexpr std::uint32_t kSupportOpenGl = 0x20;
inline constexpr std::uint32_t kDoubleBuffer = 0x01;

// The game's pixel format: a double-buffered RGBA window format, 32 colour bits, 16 depth bits.
inline constexpr PixelFormatDescriptor kPixelFormat = {
    40, 1,  kDrawToWindow | kSupportOpenGl | kDoubleBuffer,
    0,  32, 0,
    0,  0,  0,
    0,  0,  0,
    0,  0,  0,
    0,  0,  0,
    16, 0,  0,
    0,  0,  0,
    0,  0};

// What kPixelFormat asks of the rendering context: double buffering, colour and depth bits.
platform::ContextRequest setPixelFormatForWindow();

// One palette entry: a colour of 0..255 per component, and flags (always 0).
struct PaletteEntry {
    std::uint8_t red, green, blue, flags;
};

// The palette of a palette-based format: entry i is the colour its bit fields encode, each
// field stretched to 0..255. Empty when the format needs no palette, and for formats of more
// than 8 colour bits (no palette can hold them).
std::vector<PaletteEntry> paletteFor(const platform::PixelFormatInfo& format);

// Builds and keeps the palette for the window's pixel format. True when one was made; false
// ("none") on a true-colour format.
bool createPalette();

// Frees the palette made by createPalette; nothing when there is none.
void releasePalette();
