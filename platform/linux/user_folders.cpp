// The XDG base folders and the pictures folder, with their fall-backs under $HOME.
#include "platform/user_folders.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The pictures folder as the desktop's user-dirs.dirs names it: a line
// XDG_PICTURES_DIR="$HOME/Pictures" (the value an absolute path or one under $HOME). Empty when
// the file or the line is missing or the value is neither.
std::string namedPicturesFolder(const std::string& settings, const std::string& home) {
    std::ifstream file(settings + "/user-dirs.dirs");
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(kKey) || line.size() < kKey.size() + 1 || line.back() != '"') {
            continue;
        }
        const std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        if (value.starts_with("$HOME/") && !home.empty()) return home + value.substr(5);
        if (value.starts_with("/")) return value;
        return "";
    }
    return "";
}

}  // namespace

namespace platform {

std::string userSettingsFolder() {
    const std::string config = environment("XDG_CONFIG_HOME");
    if (!config.empty() && config[0] == '/') return config;
    const std::string home = environment("HOME");
    return home.empty() ? "" : home + "/.config";
}

std::string userDataFolder() {
    const std::string data = environment("XDG_DATA_HOME");
    // A relative value is ignored, as the XDG rules say (and as the settings' folder does).
    if (!data.empty() && data[0] == '/') return data;
    const std::string home = environment("HOME");
    return home.empty() ? "" : home + "/.local/share";
}

std::string userPicturesFolder() {
    const std::string pictures = environment("XDG_PICTURES_DIR");
    if (!pictures.empty() && pictures[0] == '/') return pictures;
    const std::string home = environment("HOME");
    const std::string settings = userSettingsFolder();
    if (!settings.empty()) {
        const std::string named = namedPicturesFolder(settings, home);
        if (!named.empty()) return named;
    }
    return home.empty() ? "" : home + "/Pictures";
}

const char* userDataFolderMissing() {
    return "neither XDG_DATA_HOME nor HOME is set";
}

}  // namespace platform
