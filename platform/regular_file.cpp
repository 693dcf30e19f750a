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

// Null, with `reason` in `why` and `error` in errno.
std::FILE* refuse(std::string* why, int error, const char* reason) {
    if (why != nullptr) *why = reason;
    errno = error;
    return nullptr;
}

// Null after closing `descriptor`, for the failure of errno `error`.
std::FILE* closeAndRefuse(int descriptor, std::string* why, int error) {
    close(descriptor);
    return refuse(why, error, std::strerror(error));
}

}  // namespace

std::FILE* openRegularFile(const char* name, std::string* why) {
    const int descriptor = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return refuse(why, errno, std::strerror(errno));
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return closeAndRefuse(descriptor, why, errno);
    if (!S_ISREG(status.st_mode)) {
        close(descriptor);
        return refuse(
            why, 0,
            S_ISDIR(status.st_mode) ? "a folder, not a regular file" : "not a regular file");
    }
    // Reads of a regular file never block; the flag is cleared all the same, so the stream
    // behaves as fopen's would.
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return closeAndRefuse(descriptor, why, errno);
    }
    std::FILE* file = fdopen(descriptor, "rb");
    if (!file) return closeAndRefuse(descriptor, why, errno);
    return file;
}

}  // namespace platform
