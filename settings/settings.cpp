// The settings read at start-up (or from a replay) and applied through the game's own commands.
#include "settings/settings.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/menu.h"
#include "app/window_procedure.h"
#include "devices/controls.h"
#include "online/online_texts.h"
#include "platform/input_source.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "settings/options_menu.h"
#include "settings/setting_table.h"
#include "settings/settings_reader.h"

namespace {

using nlohmann::json;

// The user's own gamepad mappings, beside the settings.
constexpr const char* kPadMappingsName = "gamecontrollerdb.txt";
// The most of an unknown key the line on stderr repeats, in bytes.
constexpr std::size_t kLongestNamedKey = 64;

// A window no display could show is not taken from the file, screen units.
constexpr std::int32_t kLargestWindowSide = 16384;
constexpr std::int32_t kFarthestWindowPlace = 65536;

constexpr std::int64_t kLargestPort = 65535;

void runCommand(std::int32_t id) {
    windowProcedure({platform::MessageKind::Command, id, 0, 0});
}

// Applies one choice setting; false when its value is none of the choices.
bool applyChoice(const ChoiceSetting& setting, const json& value) {
    for (const Choice& choice : setting.choices) {
        if (choice.value == value) {
            runCommand(choice.id);
            return true;
        }
    }
    return false;
}

bool applyToggle(const ToggleSetting& toggle, const json& value) {
    if (!value.is_boolean()) return false;
    if (menuItemChecked(toggle.id) != value.get<bool>()) runCommand(toggle.id);
    return true;
}

bool integerWithin(const json& value, std::int64_t lowest, std::int64_t highest) {
    return value.is_number_integer() && value.get<std::int64_t>() >= lowest &&
           value.get<std::int64_t>() <= highest;
}

bool applyWindow(const json& value) {
    if (!value.is_object() || value.size() != 5) return false;
    for (const char* side : {"width", "height"}) {
        if (!integerWithin(value.value(side, json()), 1, kLargestWindowSide)) return false;
    }
    for (const char* place : {"x", "y"}) {
        if (!integerWithin(value.value(place, json()), -kFarthestWindowPlace, kFarthestWindowPlace))
            return false;
    }
    if (!value.value("fullscreen", json()).is_boolean()) return false;
    platform::placeWindow({value["x"].get<std::int32_t>(), value["y"].get<std::int32_t>(),
                           value["width"].get<std::int32_t>(), value["height"].get<std::int32_t>(),
                           value["fullscreen"].get<bool>()});
    return true;
}

bool applyOnlineHostPort(const json& value) {
    if (!integerWithin(value, 1, kLargestPort)) return false;
    OnlineTexts online = onlineTexts();
    online.hostPort = value.get<std::uint16_t>();
    return setOnlineTexts(online);
}

bool applyOnlineJoinAddress(const json& value) {
    if (!value.is_string()) return false;
    OnlineTexts online = onlineTexts();
    online.joinAddress = value.get<std::string>();
    return setOnlineTexts(online);
}

bool applyStunServer(const json& value) {
    if (!value.is_string()) return false;
    OnlineTexts online = onlineTexts();
    online.stunServer = value.get<std::string>();
    return setOnlineTexts(online);
}

// {"server": "turn:HOST[:PORT]", "user": NAME, "password": WORD}: the relay online games use.
bool applyRelay(const json& value) {
    if (!value.is_object() || value.size() != 3) return false;
    for (const char* field : {"server", "user", "password"}) {
        if (!value.value(field, json()).is_string()) return false;
    }
    RelayConfig relay = {"", kDefaultRelayPort, value["user"], value["password"]};
    if (!readRelayAddress(value["server"].get<std::string>(), relay)) return false;
    settingsRelay = relay;
    relayConfig = relay;
    return true;
}

// The index of `name` in `names`, or -1.
template <std::size_t N>
int nameIndex(const char* const (&names)[N], const json& name) {
    if (!name.is_string()) return -1;
    for (std::size_t i = 0; i < N; ++i) {
        if (name.get<std::string>() == names[i]) return static_cast<int>(i);
    }
    return -1;
}

bool applyBindings(const json& value) {
    if (!value.is_array()) return false;
    std::vector<ControlBinding> chosen(currentBindings().begin(), currentBindings().end());
    if (value.size() != chosen.size()) return false;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const json& entry = value[i];
        if (!entry.is_object() || entry.size() != 4) return false;
        const int action = nameIndex(kActionNames, entry.value("action", json()));
        const int device = nameIndex(kDeviceNames, entry.value("device", json()));
        if (action < 0 || device < 0 || !integerWithin(entry.value("player", json()), 1, 2) ||
            !integerWithin(entry.value("code", json()), 0, 255)) {
            return false;
        }
        chosen[i].player = entry["player"].get<std::int32_t>() - 1;
        chosen[i].action = static_cast<ControlAction>(action);
        chosen[i].device = static_cast<InputDevice>(device);
        chosen[i].code = entry["code"].get<std::uint8_t>();
    }
    return setBindings(chosen);
}

// A setting kept as a value of its own, applied by its function (false: out of range).
struct ValueSetting {
    const char* key;
    bool (*apply)(const json& value);
};
constexpr ValueSetting kValueSettings[] = {
    {kWindowKey, applyWindow},
    {kBindingsKey, applyBindings},
    {kOnlineHostPortKey, applyOnlineHostPort},
    {kOnlineJoinAddressKey, applyOnlineJoinAddress},
    {kStunServerKey, applyStunServer},
    {kRelayKey, applyRelay},
};

// Applies every setting it can, the drivers only when `withDrivers` (a driver key is dropped
// from `settings` otherwise); the keys that are unknown or hold a value out of range go into
// `rejected`.
void applySettings(json& settings, bool withDrivers, std::vector<std::string>& rejected) {
    for (const auto& [key, value] : settings.items()) {
        bool known = false;
        bool applied = false;
        for (const ChoiceSetting& setting : driverSettings()) {
            if (key != setting.key) continue;
            known = true;
            applied = !withDrivers || applyChoice(setting, value);
        }
        for (const ChoiceSetting& setting : choiceSettings()) {
            if (key != setting.key) continue;
            known = true;
            applied = applyChoice(setting, value);
        }
        for (const ToggleSetting& toggle : kToggleSettings) {
            if (key != toggle.key) continue;
            known = true;
            applied = applyToggle(toggle, value);
        }
        for (const ValueSetting& setting : kValueSettings) {
            if (key != setting.key) continue;
            known = true;
            applied = setting.apply(value);
        }
        if (!known || !applied) rejected.push_back(key);
    }
    if (withDrivers) return;
    for (const ChoiceSetting& setting : driverSettings()) settings.erase(setting.key);
}

}  // namespace

void openSettings() {
    settingsFile = {};
    settingsFile.path = settingsPath();
    if (settingsFile.path.empty()) return;
    settingsFile.open = true;
    const std::filesystem::path folder = std::filesystem::path(settingsFile.path).parent_path();
    const std::string mappings = (folder / kPadMappingsName).string();
    std::string why;
    if (platform::addPadMappings(mappings.c_str(), why) < 0) {
        std::fprintf(stderr, "cycle-arena: %s: %s; no gamepad mappings read from it\n",
                     mappings.c_str(), why.c_str());
    }
    json settings;
    // Saving waits until everything read is applied.
    settingsFile.saved = json();
    const bool read = readSettings(settingsFile.path, settings);
    const bool keep = settingsFile.open;
    settingsFile.open = false;
    std::vector<std::string> rejected;
    if (read) {
        applySettings(settings, false, rejected);
        // What a replay's header records: a key that did not apply changed nothing, and can be
        // as long as the file.
        for (const std::string& key : rejected) settings.erase(key);
        // Nor does it record the relay's password.
        settings.erase(kRelayKey);
        settingsFile.applied = settings;
    }
    settingsFile.open = keep;
    settingsFile.saved = currentSettings();
    if (rejected.empty()) return;
    std::string keys;
    for (const std::string& key : rejected) {
        const std::string named =
            key.size() > kLongestNamedKey ? key.substr(0, kLongestNamedKey) + "..." : key;
        keys += (keys.empty() ? "\"" : ", \"") + named + "\"";
    }
    setAside(settingsFile.path, "unknown or out-of-range " + keys);
    // What was read stands; the next change writes a fresh file.
}

bool applySettingsText(const std::string& text) {
    json settings;
    std::string why;
    if (!readSettingsText(text, settings, why)) return false;
    std::vector<std::string> rejected;
    applySettings(settings, true, rejected);
    return true;
}
