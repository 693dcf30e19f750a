// The file replaced on Windows: a new file of a random name beside the target (CREATE_NEW: a
// name left there is never written through), FlushFileBuffers, then MoveFileExW with
// MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH, which puts it in place in one step and
// returns once that is on the disk. The C runtime's rename() refuses to replace an existing
// file on Windows: the settings would save only once.
#include "platform/file_replace.h"

#include <windows.h>

#include <algorithm>
#include <random>

#include "platform/windows/utf8.h"

namespace platform {

namespace {

// Names tried for the new file before giving up, each with a random suffix.
constexpr int kNamesTried = 16;
// Bytes handed to one WriteFile, which takes a 32-bit count.
constexpr std::size_t kMostAtOnce = 1 << 30;

// Creates a file of a new name beside `target`; its name in `temporary`. Windows' error then.
DWORD createBeside(const std::wstring& target, std::wstring& temporary, HANDLE& file) {
    std::random_device entropy;
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < kNamesTried && error == ERROR_FILE_EXISTS; ++attempt) {
        temporary = target + L"." + std::to_wstring(entropy()) + L".tmp";
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        error = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    }
    return error;
}

DWORD writeAll(HANDLE file, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const DWORD wanted = static_cast<DWORD>(std::min(text.size() - written, kMostAtOnce));
        DWORD count = 0;
        if (!WriteFile(file, text.data() + written, wanted, &count, nullptr)) return GetLastError();
        if (count == 0) return ERROR_WRITE_FAULT;
        written += count;
    }
    return 0;
}

}  // namespace

int replaceFile(const std::string& path, const std::string& text) {
    const std::wstring target = windows::wideFromUtf8(path);
    if (target.empty()) return ENOENT;
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    if (const DWORD error = createBeside(target, temporary, file); error != 0) {
        return windows::errnoFromWindows(error);
    }
    DWORD failure = writeAll(file, text);
    if (failure == 0 && !FlushFileBuffers(file)) failure = GetLastError();
    if (!CloseHandle(file) && failure == 0) failure = GetLastError();
    if (failure == 0 && !MoveFileExW(temporary.c_str(), target.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failure = GetLastError();
    }
    if (failure == 0) return 0;
    DeleteFileW(temporary.c_str());
    return windows::errnoFromWindows(failure);
}

}  // namespace platform
