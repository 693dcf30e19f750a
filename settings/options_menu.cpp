// The Options popup's volume and frame-rate choices.
#include "settings/options_menu.h"

#include "app/menu.h"
#include "platform/sound_buffers.h"
#include "platform/window.h"

// Holds the desktop choices and applies a menu command to them, keeping the check marks, this
// record and the platform's setting in step. chooseOption tries the volume table first, then the
// two frame-rate commands, and reports whether the identifier was one of its own.
DesktopChoices desktopChoices;

namespace {

struct VolumeCommand {
    std::int32_t id;
    std::int32_t percent;
};
constexpr VolumeCommand kVolumeCommands[] = {
    {kCommandVolumeFull, 100},   {kCommandVolumeThreeQuarters, 75}, {kCommandVolumeHalf, 50},
    {kCommandVolumeQuarter, 25}, {kCommandVolumeMute, 0},
};

constexpr float kPercent = 100.0f;

bool chooseVolume(std::int32_t id) {
    for (const VolumeCommand& chosen : kVolumeCommands) {
        if (chosen.id != id) continue;
        // Sets every volume item's mark, so the previously checked one is cleared without having
        // to be remembered.
        for (const VolumeCommand& other : kVolumeCommands) checkMenuItem(other.id, other.id == id);
        desktopChoices.volumePercent = chosen.percent;
        // The gain is a fraction: 75 percent becomes 0.75.
        platform::setMasterGain(static_cast<float>(chosen.percent) / kPercent);
        return true;
    }
    return false;
}

void setVsync(bool on) {
    checkMenuItem(kCommandFrameRateVsync, on);
    checkMenuItem(kCommandFrameRateUnlimited, !on);
    desktopChoices.vsync = on;
    platform::setVsync(on);
}

}  // namespace

bool chooseOption(std::int32_t id) {
    if (chooseVolume(id)) return true;
    if (id == kCommandFrameRateVsync || id == kCommandFrameRateUnlimited) {
        setVsync(id == kCommandFrameRateVsync);
        return true;
    }
    return false;
}

// Needs an exact match: 50 finds its command, while 60 gives 0.
std::int32_t volumeCommand(std::int32_t percent) {
    for (const VolumeCommand& command : kVolumeCommands) {
        if (command.percent == percent) return command.id;
    }
    return 0;
}
