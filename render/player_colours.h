// The colour each player is drawn in, red for player 1 and blue for player 2: its cycle model,
// its trail walls, its signs and its score digits.
#pragma once

// A colour, each channel 0..1.
struct Rgb {
    float r, g, b;
};

// Player k's colour.
inline constexpr Rgb kPlayerColour[2] = {{1, 0, 0}, {0, 0, 1}};

// The darker shade of player k's colour on its model's wheel faces and fins.
inline constexpr Rgb kPlayerDarkColour[2] = {{0.3f, 0, 0}, {0, 0, 0.3f}};

// The opacity of the trail walls: the floor and the arena show through them.
inline constexpr float kTrailAlpha = 0.8f;
