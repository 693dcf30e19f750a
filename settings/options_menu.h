// The Options popup: the sound's volume and the frame rate, each a set of choices with one
// check mark, passed on to the platform.
#pragma once
#include <cstdint>

// The player's desktop choices. Set at program start to full volume and vsync; written only by
// chooseOption, read by the settings file.
struct DesktopChoices {
    std::int32_t volumePercent = 100;  // 0 (mute), 25, 50, 75 or 100
    bool vsync = true;                 // false: frames as fast as the machine allows
};
extern DesktopChoices desktopChoices;

// Acts on a volume or frame-rate command: its check mark, the choice and the platform's
// setting. False for any other identifier (nothing happens then).
bool chooseOption(std::int32_t id);

// The command that chooses `percent` volume; 0 when no menu item offers it.
std::int32_t volumeCommand(std::int32_t percent);
