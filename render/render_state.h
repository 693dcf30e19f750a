// The fixed render state, set once per rendering context, and the sixteen textures of the game.
#pragma once
#include <cstdint>

// Texture names of the game's images; 0 where a file could not be read.
struct TextureSet {
    std::uint32_t grid;        // floor tile
    std::uint32_t characters;  // boundary walls
    std::uint32_t digits[10];
    std::uint32_t pausedSign;
    std::uint32_t winnerSign;
    std::uint32_t crash;   // player 1's explosion
    std::uint32_t crash2;  // player 2's explosion
};

// The texture set. Filled by initRenderState when the rendering context is made; valid as long
// as the context lives; read by the drawing.
extern TextureSet textures;

// Light 0's place in the world (positional), world units; given again under every view's camera.
inline constexpr float kLightPosition[4] = {500.0f, 2000.0f, 0.0f, 1.0f};

// Sets blending, fog parameters, front face, light 0, material and shading, and loads the
// sixteen textures. Call once with the new rendering context current.
void initRenderState();
