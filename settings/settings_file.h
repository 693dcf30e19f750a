// The settings file on disk: where it lives, reading it, setting a damaged one aside and
// writing it whole.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

// The settings' state. Set by openSettings; `saved` is this game's settings as it last read or
// wrote them.
struct SettingsFile {
    bool open = false;
    std::string path;
    nlohmann::json saved;
    bool writeFailed = false;  // said once; later failures stay quiet
    nlohmann::json applied;    // what was read and applied at the open; null when nothing
};
extern SettingsFile settingsFile;

// Where the settings live: $XDG_CONFIG_HOME/cycle-arena/settings.json, or ~/.config/... when
// XDG_CONFIG_HOME is unset or not an absolute path (%APPDATA%\cycle-arena\settings.json on
// Windows: platform::userSettingsFolder). Empty when neither can be found.
std::string settingsPath();

// Reads the file at `path` into `settings`; false when there is none. A file that cannot be read
// or that readSettingsText refuses (settings/settings_reader.h) is set aside, saying why.
bool readSettings(const std::string& path, nlohmann::json& settings);

// One line on stderr naming `path` and `reason`, and the damaged file moved out of the way of the
// next save (to settings.json.bad or a free name beside it); with no free name nothing is saved.
void setAside(const std::string& path, const std::string& reason);

// The settings openSettings read and applied, as JSON text (a replay records them); empty when
// it read none.
std::string appliedSettingsText();

// Stops reading and writing the settings until the next openSettings (the run's end, a
// watched replay).
void closeSettings();

// Whether the settings file is read and written: openSettings was called and closeSettings not
// since.
bool settingsInUse();

// Writes the settings file when anything kept in it changed since it was read or last written:
// what this game changed since then, over what the file holds now (another game sharing the
// file keeps the changes it saved meanwhile), written to a new file that then takes the old
// one's place. Does nothing before openSettings.
void saveSettings();
