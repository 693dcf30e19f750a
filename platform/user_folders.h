// Where a user's own files live on this system: the settings folder and the data folder that
// programs keep their folder in.
#pragma once
#include <string>

namespace platform {

// The folder programs keep their settings in, UTF-8: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config; %APPDATA% on Windows. Empty when none can be found.
std::string userSettingsFolder();

// The folder programs keep the files they make in, UTF-8: $XDG_DATA_HOME when it is an absolute
// path, else ~/.local/share; %LOCALAPPDATA% on Windows. Empty when none can be found.
std::string userDataFolder();

// What to tell the player when userDataFolder() is empty, e.g. "neither XDG_DATA_HOME nor HOME
// is set".
const char* userDataFolderMissing();

}  // namespace platform
