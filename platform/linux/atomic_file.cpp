// write, fsync, then rename: POSIX's rename replaces the old file in one step.
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {

int writeFileAtomically(const std::string& path, const std::string& text) {
    std::error_code error;
    // An error here is dropped on purpose: if the folder is still missing, the open below fails
    // and its errno is returned.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const std::string temporary = path + ".tmp";
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) return errno;
    int failure = 0;
    std::size_t written = 0;
    // A write may take only part of the text, so the loop goes on from `written`; one interrupted
    // by a signal (EINTR) is simply tried again.
    while (failure == 0 && written < text.size()) {
        const ssize_t count = ::write(file, text.data() + written, text.size() - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
        } else if (count < 0 && errno != EINTR) {
            failure = errno;
        } else if (count == 0) {
            failure = EIO;
        }
    }
    // Flushed before the rename, or a power cut could leave the new name on incomplete contents.
    if (failure == 0 && ::fsync(file) != 0) failure = errno;
    // Closed even after a failure, whose earlier errno is kept.
    if (::close(file) != 0 && failure == 0) failure = errno;
    if (failure == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
    if (failure != 0) std::remove(temporary.c_str());
    return failure;
}

}  // namespace platform
