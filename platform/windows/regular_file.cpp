// A regular file only: opened by its UTF-8 name through the wide API, checked on the open handle
// (no race with a rename), then read through the C runtime as usual. Opening a pipe or a device
// on Windows does not block, but reading one may: they count as missing, as on Linux.
#include "platform/regular_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/windows/utf8.h"

namespace platform {

namespace {

// Null, with `reason` in `why` and `error` in errno.
std::FILE* refuse(std::string* why, int error, const char* reason) {
    if (why != nullptr) *why = reason;
    errno = error;
    return nullptr;
}

// Null, for Windows' error `code` as its errno value.
std::FILE* refuseWindows(std::string* why, unsigned long code) {
    const int error = windows::errnoFromWindows(code);
    return refuse(why, error, std::strerror(error));
}

}  // namespace

std::FILE* openRegularFile(const char* name, std::string* why) {
    const std::wstring wide = windows::wideFromUtf8(name);
    if (wide.empty()) return refuse(why, ENOENT, std::strerror(ENOENT));
    // Backup semantics let a folder open too, so that it is refused as a folder, as on Linux.
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return refuseWindows(why, GetLastError());
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return refuse(why, 0, "not a regular file");
    }
    if (!GetFileInformationByHandle(handle, &information)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        return refuseWindows(why, error);
    }
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(handle);
        return refuse(why, 0, "a folder, not a regular file");
    }
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        return refuse(why, EMFILE, std::strerror(EMFILE));
    }
    std::FILE* file = _fdopen(descriptor, "rb");
    if (!file) {
        const int error = errno;
        _close(descriptor);
        return refuse(why, error, std::strerror(error));
    }
    return file;
}

}  // namespace platform
