// The settings file on disk: its path, its reading, a damaged one set aside, and writing it whole
// whenever what it keeps has changed.
#include "settings/settings_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/file_replace.h"
#include "platform/user_folders.h"
#include "platform/whole_file.h"
#include "settings/setting_table.h"
#include "settings/settings_reader.h"

using nlohmann::json;

SettingsFile settingsFile;

namespace {

constexpr const char* kFolder = "cycle-arena";
constexpr const char* kFileName = "settings.json";
constexpr const char* kBadSuffix = ".bad";
// Names tried for a damaged file after settings.json.bad: .bad.1 up to this.
constexpr int kBadNamesTried = 9;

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

// Reads the file at `path` as settings; false, with `why` said, when it cannot.
bool readStoredSettings(const std::string& path, json& settings, std::string& why) {
    std::string text;
    return platform::readWholeFile(path.c_str(), kLargestSettingsFile, text, why) ==
               platform::WholeFile::Read &&
           readSettingsText(text, settings, why);
}

// The settings to write: `now`, except that a key this game has not changed since it last read
// or wrote the file keeps what the file holds now: another game sharing the file may have saved
// it since.
json mergedSettings(const json& now, const json& before) {
    json stored;
    std::string why;
    if (!readStoredSettings(settingsFile.path, stored, why)) return now;
    json merged = now;
    for (const auto& [key, value] : now.items()) {
        const bool changedHere = !before.contains(key) || before[key] != value;
        if (!changedHere && stored.contains(key)) merged[key] = stored[key];
    }
    return merged;
}

}  // namespace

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

bool readSettings(const std::string& path, json& settings) {
    std::error_code error;
    if (std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found) {
        return false;
    }
    std::string why;
    if (readStoredSettings(path, settings, why)) return true;
    setAside(path, why);
    return false;
}

std::string settingsPath() {
    const std::string folder = platform::userSettingsFolder();
    if (folder.empty()) return "";
    return (std::filesystem::path(folder) / kFolder / kFileName).string();
}

std::string appliedSettingsText() {
    return settingsFile.applied.is_object() ? settingsFile.applied.dump() : "";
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
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(settingsFile.path).parent_path(),
                                        ignored);
    const json merged = mergedSettings(now, settingsFile.saved);
    const int failure = platform::replaceFile(settingsFile.path, merged.dump(2) + "\n");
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
