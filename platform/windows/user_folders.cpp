// %APPDATA% (roaming: the settings follow the player between machines) and %LOCALAPPDATA% (the
// replays stay on the machine). The variables win when set, as the shell's own paths do; the
// known folders otherwise.
#include "platform/user_folders.h"

// windows.h first: the shell's headers build on it.
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>

#include "platform/windows/utf8.h"

namespace {

std::string knownFolder(REFKNOWNFOLDERID known) {
    PWSTR path = nullptr;
    std::string found;
    if (SHGetKnownFolderPath(known, KF_FLAG_CREATE, nullptr, &path) == S_OK) {
        found = platform::windows::utf8FromWide(path);
    }
    CoTaskMemFree(path);
    return found;
}

std::string folder(const wchar_t* variable, REFKNOWNFOLDERID known) {
    if (const wchar_t* value = _wgetenv(variable); value != nullptr && value[0] != L'\0') {
        return platform::windows::utf8FromWide(value);
    }
    return knownFolder(known);
}

}  // namespace

namespace platform {

std::string userSettingsFolder() {
    return folder(L"APPDATA", FOLDERID_RoamingAppData);
}

std::string userDataFolder() {
    return folder(L"LOCALAPPDATA", FOLDERID_LocalAppData);
}

std::string userPicturesFolder() {
    return knownFolder(FOLDERID_Pictures);
}

const char* userDataFolderMissing() {
    return "the local application data folder (%LOCALAPPDATA%) cannot be found";
}

}  // namespace platform
