// The file replaced on POSIX: mkstemp in the same folder (O_EXCL: a name left there, or a link
// planted there, is never written through), fsync, rename, then fsync of the folder so that the
// rename itself survives a power cut.
#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace platform {

namespace {

// The temporary file's name: the target's with six characters mkstemp makes unique.
constexpr const char* kTemporarySuffix = ".XXXXXX";
// What the finished file may be: read by all, written by its owner, as a new file usually is.
constexpr mode_t kFileMode = 0644;

int writeAll(int file, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(file, text.data() + written, text.size() - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
        } else if (count == 0) {
            return EIO;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

}  // namespace

int replaceFile(const std::string& path, const std::string& text) {
    const std::string pattern = path + kTemporarySuffix;
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int file = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0) return errno;
    int failure = ::fchmod(file, kFileMode) != 0 ? errno : 0;
    if (failure == 0) failure = writeAll(file, text);
    if (failure == 0 && ::fsync(file) != 0) failure = errno;
    if (::close(file) != 0 && failure == 0) failure = errno;
    if (failure == 0 && std::rename(temporary.data(), path.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temporary.data());
        return failure;
    }
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return 0;
}

}  // namespace platform
