// Windows takes and gives file names and texts as UTF-16; the game keeps UTF-8 everywhere.
#pragma once
#include <string>

namespace platform::windows {

// `text` (UTF-8) as UTF-16; empty when it is not valid UTF-8.
std::wstring wideFromUtf8(const std::string& text);

// `text` (UTF-16) as UTF-8; empty when it is not valid UTF-16.
std::string utf8FromWide(const std::wstring& text);

// The errno value closest to Windows error `code` (GetLastError()), for the game's messages.
int errnoFromWindows(unsigned long code);

}  // namespace platform::windows
