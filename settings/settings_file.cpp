// The settings file on disk: its path, its reading, a damaged one set aside, and writing it whole
// whenever what it keeps has changed.
#include "settings/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "settings/setting_table.h"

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

std::string appliedSettingsText() {
    return settingsFile.applied.is_object() ? settingsFile.applied.dump() : "";
}

void closeSettings() {
    settingsFile = {};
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
