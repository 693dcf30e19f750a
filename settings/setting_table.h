// What the settings file keeps: each setting's key in the file and its choices, and the settings
// as the game stands now.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/menu.h"
#include "net/relay_link.h"

// A choice of the menu: what the file writes for it and the command that makes it.
struct Choice {
    nlohmann::json value;
    std::int32_t id;
};

// A setting with one choice checked in the menu at a time.
struct ChoiceSetting {
    const char* key;
    std::vector<Choice> choices;
};

// The settings kept as one of the menu's choices, in the file's order.
const std::vector<ChoiceSetting>& choiceSettings();

// The seats' drivers, which earlier versions kept. Deliberate: the file no longer writes them
// and a file read at start-up does not apply them, so a computer seat never comes back
// unasked; a replay's recorded settings still apply them, as the run they come from did.
const std::vector<ChoiceSetting>& driverSettings();

// A setting kept as a menu item's check mark, changed by its toggle command.
struct ToggleSetting {
    const char* key;
    std::int32_t id;
};
inline constexpr ToggleSetting kToggleSettings[] = {
    {"player1SnapCamera", kCommandPlayerOneSnapCamera},
    {"player2SnapCamera", kCommandPlayerTwoSnapCamera},
};

// The keys of the settings kept as values of their own.
inline constexpr const char* kWindowKey = "window";
inline constexpr const char* kBindingsKey = "bindings";
inline constexpr const char* kOnlineHostPortKey = "onlineHostPort";
inline constexpr const char* kOnlineJoinAddressKey = "onlineJoinAddress";
inline constexpr const char* kStunServerKey = "stunServer";
// Written only when the file named a relay: a file without one stays as it was.
inline constexpr const char* kRelayKey = "relay";

// The relay the settings file named, kept to be written back: set when the file is applied. The
// command line's relay is for its run only and is never written.
extern RelayConfig settingsRelay;

// How the file names the controls' actions and devices.
inline constexpr const char* kActionNames[] = {
    "turn left", "turn right", "look left", "look right", "look up",
    "look down", "zoom",       "look yaw",  "look pitch",
};
inline constexpr const char* kDeviceNames[] = {
    "key",           "mouse button", "mouse axis", "joystick button",
    "joystick axis", "pad button",   "pad axis",
};

// Everything the file keeps, as it stands now.
nlohmann::json currentSettings();
