// WriteFile, FlushFileBuffers, then MoveFileExW with MOVEFILE_REPLACE_EXISTING: the C runtime's
// rename() refuses to replace an existing file on Windows, so the settings would save only once.
#include "platform/atomic_file.h"

#include <windows.h>

#include <filesystem>
#include <system_error>

#include "platform/windows/utf8.h"

namespace platform {

int writeFileAtomically(const std::string& path, const std::string& text) {
    const std::wstring wide = windows::wideFromUtf8(path);
    if (wide.empty()) return ENOENT;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(wide).parent_path(), error);
    const std::wstring temporary = wide + L".tmp";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return windows::errnoFromWindows(GetLastError());
    DWORD failure = 0;
    std::size_t written = 0;
    while (failure == 0 && written < text.size()) {
        constexpr std::size_t kMostAtOnce = 1 << 30;
        const DWORD wanted = static_cast<DWORD>(std::min(text.size() - written, kMostAtOnce));
        DWORD count = 0;
        if (!WriteFile(file, text.data() + written, wanted, &count, nullptr)) {
            failure = GetLastError();
        } else if (count == 0) {
            failure = ERROR_WRITE_FAULT;
        }
        written += count;
    }
    if (failure == 0 && !FlushFileBuffers(file)) failure = GetLastError();
    if (!CloseHandle(file) && failure == 0) failure = GetLastError();
    if (failure == 0 && !MoveFileExW(temporary.c_str(), wide.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failure = GetLastError();
    }
    if (failure == 0) return 0;
    DeleteFileW(temporary.c_str());
    return windows::errnoFromWindows(failure);
}

}  // namespace platform
