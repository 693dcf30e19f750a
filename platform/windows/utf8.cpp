// UTF-8 <-> UTF-16 through the system's own converters, strict: an invalid sequence converts to
// nothing rather than to a different name.
#include "platform/windows/utf8.h"

#include <windows.h>

#include <cerrno>

namespace platform::windows {

// Converts in two passes: the first call, given no buffer, returns the length needed, and the
// second fills a string of that size. "é", two bytes in UTF-8, gives a count of 1.
std::wstring wideFromUtf8(const std::string& text) {
    if (text.empty()) return {};
    // The explicit length keeps embedded NULs and leaves the terminator out of `count`.
    const int size = static_cast<int>(text.size());
    const int count =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    // Empty text has already returned, so 0 here means the conversion failed.
    if (count <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), count);
    return wide;
}

std::string utf8FromWide(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // For CP_UTF8 the last two arguments, default character and used-default flag, must be null or
    // the call fails.
    const int count = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), size, nullptr,
                                          0, nullptr, nullptr);
    if (count <= 0) return {};
    std::string narrow(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), size, narrow.data(), count,
                        nullptr, nullptr);
    return narrow;
}

int errnoFromWindows(unsigned long code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        // Codes not listed above become EIO, even 0 (success), so call this only after a failure.
        default:
            return EIO;
    }
}

}  // namespace platform::windows
