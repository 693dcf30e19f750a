// Every file the game reads at start-up and how it is loaded: the sixteen images that become the
// texture set and the nine sound loads. The game, make-assets (which writes these files) and the
// tests all read the names and arguments from here.
#pragma once
#include <cstdint>

#include "devices/sound_slots.h"

// The score digits' images, 0 to 9.
inline constexpr std::int32_t kDigitImageCount = 10;

// The images, in the order the texture set loads them. Plain enumerators: they index
// kImageLoads. The digits follow one another from kDigitZeroImage.
enum ImageId : std::int32_t {
    kGridImage,
    kCharactersImage,
    kDigitZeroImage,
    kPausedImage = kDigitZeroImage + kDigitImageCount,
    kWinnerImage,
    kCrashImage,
    kCrash2Image,
};
inline constexpr std::int32_t kImageCount = 16;

// The image of score digit `digit` (0..9).
constexpr ImageId digitImage(std::int32_t digit) {
    return ImageId{kDigitZeroImage + digit};
}

// One row of the image table: the file and how its texture is made. Every texture is magnified
// linearly; mipmapped ones are minified through their mipmaps, the others linearly.
struct ImageLoad {
    ImageId id;
    const char* fileName;
    bool withAlpha;  // brightness becomes opacity (the light-on-black images)
    bool mipmapped;
    bool repeats;  // wraps across a surface; otherwise clamped at its edges
};

// The sixteen images, in ImageId order.
inline constexpr ImageLoad kImageLoads[kImageCount] = {
    {kGridImage, "grid.bmp", false, true, true},
    {kCharactersImage, "characters.bmp", false, true, true},
    {digitImage(0), "zero.bmp", true, false, false},
    {digitImage(1), "one.bmp", true, false, false},
    {digitImage(2), "two.bmp", true, false, false},
    {digitImage(3), "three.bmp", true, false, false},
    {digitImage(4), "four.bmp", true, false, false},
    {digitImage(5), "five.bmp", true, false, false},
    {digitImage(6), "six.bmp", true, false, false},
    {digitImage(7), "seven.bmp", true, false, false},
    {digitImage(8), "eight.bmp", true, false, false},
    {digitImage(9), "nine.bmp", true, false, false},
    {kPausedImage, "paused.bmp", true, false, false},
    {kWinnerImage, "winner.bmp", true, false, false},
    {kCrashImage, "crash.bmp", true, true, false},
    {kCrash2Image, "crash2.bmp", true, true, false},
};

// One row of the sound table: the file a role's sound comes from and its settings.
struct SoundLoad {
    SoundId id;
    const char* fileName;
    std::int32_t frequency;  // Hz
    std::int32_t volume;     // percent
    std::int32_t pan;        // -10000 left .. 10000 right
};

// The nine loads of start-up, in SoundId order. Player 1's sounds pan right, player 2's left;
// both players' rows of a role share one file.
inline constexpr SoundLoad kSoundLoads[kSoundRoleCount] = {
    {kTurnPlayerOne, "turn2.WAV", 11025, 80, 10000},
    {kCrashPlayerOne, "boom2.WAV", 11025, 80, 10000},
    {kBouncePlayerOne, "bounce11.WAV", 8000, 100, 10000},
    {kEnginePlayerOne, "cyc4.WAV", 11025, 70, 10000},
    {kTurnPlayerTwo, "turn2.WAV", 11025, 80, -10000},
    {kCrashPlayerTwo, "boom2.WAV", 11025, 80, -10000},
    {kBouncePlayerTwo, "bounce11.WAV", 8000, 100, -10000},
    {kEnginePlayerTwo, "cyc4.WAV", 11025, 70, -10000},
    {kWinner, "inv1.WAV", 11025, 100, 0},
};

// Every row sits at its own id, so a table lookup by id needs no search.
static_assert([] {
    for (std::int32_t i = 0; i < kImageCount; ++i) {
        if (kImageLoads[i].id != i) return false;
    }
    for (std::int32_t i = 0; i < kSoundRoleCount; ++i) {
        if (kSoundLoads[i].id != i) return false;
    }
    return true;
}());
