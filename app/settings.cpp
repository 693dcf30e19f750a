// The settings file: reading it at start-up into the game's own commands, and writing it whole
// whenever what it keeps has changed.
#include "app/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "app/menu.h"
#include "app/online_menu.h"
#include "app/options_menu.h"
#include "app/window_procedure.h"
#include "devices/controls.h"
#include "platform/input_source.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {

using nlohmann::json;

constexpr const char* kFolder = "cycle-arena";
constexpr const char* kFileName = "settings.json";
// The user's own gamepad mappings, beside the settings.
constexpr const char* kPadMappingsName = "gamecontrollerdb.txt";
constexpr const char* kBadSuffix = ".bad";
// Names tried for a damaged file after settings.json.bad: .bad.1 up to this.
constexpr int kBadNamesTried = 9;

// A window no display could show is not taken from the file, screen units.
constexpr std::int32_t kLargestWindowSide = 16384;
constexpr std::int32_t kFarthestWindowPlace = 65536;

// A choice of the menu: what the file writes for it and the command that makes it.
struct Choice {
    json value;
    std::int32_t id;
};

// A setting with one choice checked in the menu at a time.
struct ChoiceSetting {
    const char* key;
    std::vector<Choice> choices;
};

const std::vector<ChoiceSetting>& choiceSettings() {
    static const std::vector<ChoiceSetting> settings = {
        {"pointsToWin",
         {{3, kCommandThreePoints}, {5, kCommandFivePoints}, {10, kCommandTenPoints}}},
        {"darkness", {{true, kCommandDarknessOn}, {false, kCommandDarknessOff}}},
        {"player1Camera",
         {{"first person", kCommandPlayerOneFirstPerson},
          {"third person", kCommandPlayerOneThirdPerson},
          {"sky cam", kCommandPlayerOneSkyCam}}},
        {"player2Camera",
         {{"first person", kCommandPlayerTwoFirstPerson},
          {"third person", kCommandPlayerTwoThirdPerson},
          {"sky cam", kCommandPlayerTwoSkyCam}}},
        {"volume",
         {{100, kCommandVolumeFull},
          {75, kCommandVolumeThreeQuarters},
          {50, kCommandVolumeHalf},
          {25, kCommandVolumeQuarter},
          {0, kCommandVolumeMute}}},
        {"frameRate",
         {{"vsync", kCommandFrameRateVsync}, {"unlimited", kCommandFrameRateUnlimited}}},
    };
    return settings;
}

// The seats' drivers, which earlier versions kept. Deliberate: the file no longer writes them
// and a file read at start-up does not apply them, so a computer seat never comes back
// unasked; a replay's recorded settings still apply them, as the run they come from did.
const std::vector<ChoiceSetting>& driverSettings() {
    static const std::vector<ChoiceSetting> settings = {
        {"player1Driver",
         {{"human", kCommandPlayerOneHuman},
          {"easy", kCommandPlayerOneComputerEasy},
          {"normal", kCommandPlayerOneComputerNormal},
          {"hard", kCommandPlayerOneComputerHard}}},
        {"player2Driver",
         {{"human", kCommandPlayerTwoHuman},
          {"easy", kCommandPlayerTwoComputerEasy},
          {"normal", kCommandPlayerTwoComputerNormal},
          {"hard", kCommandPlayerTwoComputerHard}}},
    };
    return settings;
}

// A setting kept as a menu item's check mark, changed by its toggle command.
struct ToggleSetting {
    const char* key;
    std::int32_t id;
};
constexpr ToggleSetting kToggleSettings[] = {
    {"player1SnapCamera", kCommandPlayerOneSnapCamera},
    {"player2SnapCamera", kCommandPlayerTwoSnapCamera},
};

constexpr const char* kWindowKey = "window";
constexpr const char* kBindingsKey = "bindings";
constexpr const char* kOnlineHostPortKey = "onlineHostPort";
constexpr const char* kOnlineJoinAddressKey = "onlineJoinAddress";
constexpr std::int64_t kLargestPort = 65535;

// How the file names the controls' actions and devices.
constexpr const char* kActionNames[] = {
    "turn left", "turn right", "look left", "look right", "look up",
    "look down", "zoom",       "look yaw",  "look pitch",
};
constexpr const char* kDeviceNames[] = {
    "key",           "mouse button", "mouse axis", "joystick button",
    "joystick axis", "pad button",   "pad axis",
};

// The settings' state. Set by openSettings; `saved` is what the file holds now.
struct SettingsFile {
    bool open = false;
    std::string path;
    json saved;
    bool writeFailed = false;  // said once; later failures stay quiet
    json applied;              // what was read and applied at the open; null when nothing
};
SettingsFile settingsFile;

json windowJson(const platform::WindowPlacement& placement) {
    return {{"x", placement.x},
            {"y", placement.y},
            {"width", placement.width},
            {"height", placement.height},
            {"fullscreen", placement.fullscreen}};
}

json bindingsJson() {
    json list = json::array();
    for (const ControlBinding& binding : currentBindings()) {
        list.push_back({{"player", binding.player + 1},
                        {"action", kActionNames[static_cast<int>(binding.action)]},
                        {"device", kDeviceNames[static_cast<int>(binding.device)]},
                        {"code", binding.code}});
    }
    return list;
}

// Everything the file keeps, as it stands now.
json currentSettings() {
    json settings = json::object();
    for (const ChoiceSetting& setting : choiceSettings()) {
        for (const Choice& choice : setting.choices) {
            if (menuItemChecked(choice.id)) settings[setting.key] = choice.value;
        }
    }
    for (const ToggleSetting& toggle : kToggleSettings) {
        settings[toggle.key] = menuItemChecked(toggle.id);
    }
    settings[kWindowKey] = windowJson(platform::windowPlacement());
    settings[kBindingsKey] = bindingsJson();
    const OnlineTexts online = onlineTexts();
    settings[kOnlineHostPortKey] = online.hostPort;
    settings[kOnlineJoinAddressKey] = online.joinAddress;
    return settings;
}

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

// The first name next to `path` that a damaged file can be moved to without overwriting
// anything; empty when every one is taken.
std::string freeBadName(const std::string& path) {
    std::error_code error;
    for (int attempt = 0; attempt <= kBadNamesTried; ++attempt) {
        std::string name = path + kBadSuffix;
        if (attempt > 0) name += "." + std::to_string(attempt);
        if (!std::filesystem::exists(std::filesystem::symlink_status(name, error))) return name;
    }
    return "";
}

// One line on stderr, and the damaged file out of the way of the next save.
void setAside(const std::string& path, const std::string& reason) {
    const std::string bad = freeBadName(path);
    if (!bad.empty() && std::rename(path.c_str(), bad.c_str()) == 0) {
        std::fprintf(stderr, "cycle-arena: %s: %s; moved to %s, defaults used for the rest\n",
                     path.c_str(), reason.c_str(), bad.c_str());
        return;
    }
    std::fprintf(stderr, "cycle-arena: %s: %s; defaults used for the rest, nothing saved\n",
                 path.c_str(), reason.c_str());
    settingsFile.open = false;
}

// Reads the file; false when there is none. A file that cannot be read or parsed is set aside.
bool readSettings(const std::string& path, json& settings) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return false;
    if (status.type() != std::filesystem::file_type::regular) {
        setAside(path, "not a regular file");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        setAside(path, std::string("cannot be read: ") + std::strerror(errno));
        return false;
    }
    settings = json::parse(text.str(), nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) {
        setAside(path, "not a JSON object");
        return false;
    }
    return true;
}

// Writes `text` whole to `path`.tmp, flushed to the disk, then renames it over `path`: a run
// stopped at any point leaves either the old file or the new one. 0, or the errno of the step
// that failed (the temporary file is removed then).
int writeWhole(const std::string& path, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const std::string temporary = path + ".tmp";
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) return errno;
    int failure = 0;
    std::size_t written = 0;
    while (failure == 0 && written < text.size()) {
        const ssize_t count = ::write(file, text.data() + written, text.size() - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
        } else if (count < 0 && errno != EINTR) {
            failure = errno;
        } else if (count == 0) {
            failure = EIO;
        }
    }
    if (failure == 0 && ::fsync(file) != 0) failure = errno;
    if (::close(file) != 0 && failure == 0) failure = errno;
    if (failure == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
    if (failure != 0) std::remove(temporary.c_str());
    return failure;
}

}  // namespace

std::string settingsPath() {
    std::filesystem::path folder;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config != nullptr && config[0] == '/') {
        folder = config;
    } else if (home != nullptr && home[0] != '\0') {
        folder = std::filesystem::path(home) / ".config";
    } else {
        return "";
    }
    return (folder / kFolder / kFileName).string();
}

void openSettings() {
    settingsFile = {};
    settingsFile.path = settingsPath();
    if (settingsFile.path.empty()) return;
    settingsFile.open = true;
    const std::filesystem::path folder = std::filesystem::path(settingsFile.path).parent_path();
    platform::addPadMappings((folder / kPadMappingsName).c_str());
    json settings;
    // Saving waits until everything read is applied.
    settingsFile.saved = json();
    const bool read = readSettings(settingsFile.path, settings);
    const bool keep = settingsFile.open;
    settingsFile.open = false;
    std::vector<std::string> rejected;
    if (read) {
        applySettings(settings, false, rejected);
        settingsFile.applied = settings;
    }
    settingsFile.open = keep;
    settingsFile.saved = currentSettings();
    if (rejected.empty()) return;
    std::string keys;
    for (const std::string& key : rejected) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    setAside(settingsFile.path, "unknown or out-of-range " + keys);
    // What was read stands; the next change writes a fresh file.
}

std::string appliedSettingsText() {
    return settingsFile.applied.is_object() ? settingsFile.applied.dump() : "";
}

bool applySettingsText(const std::string& text) {
    json settings = json::parse(text, nullptr, false);
    if (!settings.is_object()) return false;
    std::vector<std::string> rejected;
    applySettings(settings, true, rejected);
    return true;
}

void closeSettings() {
    settingsFile = {};
}

bool settingsInUse() {
    return settingsFile.open;
}

void saveSettings() {
    if (!settingsFile.open) return;
    json now = currentSettings();
    if (now == settingsFile.saved) return;
    const int failure = writeWhole(settingsFile.path, now.dump(2) + "\n");
    if (failure == 0) {
        settingsFile.saved = std::move(now);
        return;
    }
    if (!settingsFile.writeFailed) {
        std::fprintf(stderr, "cycle-arena: cannot save %s: %s\n", settingsFile.path.c_str(),
                     std::strerror(failure));
    }
    settingsFile.writeFailed = true;
    settingsFile.saved = std::move(now);
}
