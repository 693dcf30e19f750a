// Counts the frames a GL program presents on Mesa's software GLX, for the window benchmark: each
// buffer swap there ends in one XShmPutImage (or XPutImage without shared memory) of the window,
// so wrapping those two counts the frames of any game the same way, whatever its own counter
// says. Preloaded (LD_PRELOAD) into the measured program; the running count is written as
// decimal text over the file named by PRESENT_COUNT_FILE after every call.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// Frames presented since the program started; counted by every present, from any thread.
std::atomic<long> presented{0};

// The file the count goes to; -1 when PRESENT_COUNT_FILE is not set or cannot be opened.
int countFile() {
    static const int file = [] {
        const char* path = std::getenv("PRESENT_COUNT_FILE");
        return path == nullptr ? -1 : open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }();
    return file;
}

void countOne() {
    const long count = presented.fetch_add(1) + 1;
    const int file = countFile();
    if (file < 0) return;
    char text[32];
    // Padded to a fixed width so a shorter number never leaves digits of a longer one behind.
    const int length = std::snprintf(text, sizeof text, "%20ld\n", count);
    if (pwrite(file, text, static_cast<size_t>(length), 0) != length) return;
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" Bool XShmPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int srcX,
                             int srcY, int dstX, int dstY, unsigned int width, unsigned int height,
                             Bool sendEvent) {
    using Real = Bool (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int,
                          unsigned int, Bool);
    static const Real real = next<Real>("XShmPutImage");
    countOne();
    return real(display, drawable, gc, image, srcX, srcY, dstX, dstY, width, height, sendEvent);
}

extern "C" int XPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int srcX,
                         int srcY, int dstX, int dstY, unsigned int width, unsigned int height) {
    using Real =
        int (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int);
    static const Real real = next<Real>("XPutImage");
    countOne();
    return real(display, drawable, gc, image, srcX, srcY, dstX, dstY, width, height);
}
