// Where a user's own files live on this system: the settings folder, the data folder that
// programs keep their folder in, and the pictures folder.
#pragma once
#include <string>

namespace platform {

// The folder programs keep their settings in, UTF-8: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config; %APPDATA% on Windows. Empty when none can be found.
std::string userSettingsFolder();

// The folder programs keep the files they make in, UTF-8: $XDG_DATA_HOME when it is an absolute
// path, else ~/.local/share; %LOCALAPPDATA% on Windows. Empty when none can be found.
std::string userDataFolder();

// The folder the user keeps pictures in, UTF-8: $XDG_PICTURES_DIR when it is an absolute path,
// else the one named in the user's user-dirs.dirs, else ~/Pictures; the Pictures known folder on
// Windows. Empty when none can be found.
std::string userPicturesFolder();

// What to tell the player when userDataFolder() is empty, e.g. "neither XDG_DATA_HOME nor HOME
// is set".
const char* userDataFolderMissing();

}  // namespace platform
