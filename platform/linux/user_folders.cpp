// The XDG base folders, with their fall-backs under $HOME.
#include "platform/user_folders.h"

#include <cstdlib>

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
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

const char* userDataFolderMissing() {
    return "neither XDG_DATA_HOME nor HOME is set";
}

}  // namespace platform
