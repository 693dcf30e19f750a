// A regular file only: opened without blocking (a FIFO with no writer would otherwise hold the
// open for good), checked on the open descriptor (no race with a rename), then read as usual.
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

std::FILE* refuse(std::string* why, const char* reason) {
    if (why != nullptr) *why = reason;
    return nullptr;
}

}  // namespace

std::FILE* openRegularFile(const char* name, std::string* why) {
    const int descriptor = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return refuse(why, std::strerror(errno));
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        const int error = errno;
        close(descriptor);
        return refuse(why, std::strerror(error));
    }
    if (!S_ISREG(status.st_mode)) {
        close(descriptor);
        return refuse(
            why, S_ISDIR(status.st_mode) ? "a folder, not a regular file" : "not a regular file");
    }
    // Reads of a regular file never block; the flag is cleared all the same, so the stream
    // behaves as fopen's would.
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        close(descriptor);
        return refuse(why, std::strerror(error));
    }
    std::FILE* file = fdopen(descriptor, "rb");
    if (!file) {
        const int error = errno;
        close(descriptor);
        return refuse(why, std::strerror(error));
    }
    return file;
}

}  // namespace platform
