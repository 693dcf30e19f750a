// The background writer: a thread that takes handed text to the file.
#include "platform/background_writer.h"

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

void warn(const std::string& path, int error) {
    std::fprintf(stderr, "cycle-arena: replay not recorded (%s: %s)\n", path.c_str(),
                 std::strerror(error));
}

void writeLoop(BackgroundWriter* writer) {
    std::unique_lock<std::mutex> guard(writer->lock);
    for (;;) {
        // The condition is tested before sleeping and after each wake-up, so a notify sent while
        // this thread was writing is not lost. The lock is released during the sleep.
        writer->wake.wait(guard, [writer] { return writer->closing || !writer->handed.empty(); });
        std::string text;
        // Takes all waiting text at once and leaves handed empty, so the lock is not held during
        // the disk write.
        text.swap(writer->handed);
        const bool closing = writer->closing;
        const bool failed = writer->failed;
        guard.unlock();
        if (!failed && !text.empty()) {
            // Cleared so that an old error is not reported; a failure that sets no errno is warned
            // of as EIO.
            errno = 0;
            const bool written =
                std::fwrite(text.data(), 1, text.size(), writer->file) == text.size() &&
                std::fflush(writer->file) == 0;
            if (!written) {
                warn(writer->path, errno != 0 ? errno : EIO);
                guard.lock();
                // Later passes still take the text but drop it, so handed does not pile up and the
                // warning is not repeated.
                writer->failed = true;
                guard.unlock();
            }
        }
        guard.lock();
        // Uses closing as read before the write. If the close came during it, the loop goes round
        // once more, the wait passes at once, and the next pass returns with nothing left
        // unwritten.
        if (closing && writer->handed.empty()) return;
    }
}

}  // namespace

bool openBackgroundWriter(BackgroundWriter& writer, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        warn(path, errno);
        return false;
    }
    writer.file = file;
    writer.path = path;
    writer.handed.clear();
    writer.closing = false;
    writer.failed = false;
    // Started last, since the thread uses the fields set above at once. The writer must not
    // already be running: assigning over a joinable std::thread ends the program.
    writer.thread = std::thread(writeLoop, &writer);
    return true;
}

void handToWriter(BackgroundWriter& writer, std::string& text) {
    if (text.empty()) return;
    {
        std::lock_guard<std::mutex> guard(writer.lock);
        // Appending keeps the order when several texts arrive during one write.
        writer.handed += text;
    }
    writer.wake.notify_one();
    text.clear();
}

bool backgroundWriterFailed(BackgroundWriter& writer) {
    std::lock_guard<std::mutex> guard(writer.lock);
    return writer.failed;
}

bool closeBackgroundWriter(BackgroundWriter& writer) {
    {
        std::lock_guard<std::mutex> guard(writer.lock);
        writer.closing = true;
    }
    writer.wake.notify_one();
    // The thread drains handed before it ends, so after the join failed can be read without the
    // lock and the file closed. Needs a writer that was opened successfully.
    writer.thread.join();
    bool failed = writer.failed;
    errno = 0;
    // The file is closed even after a failed write, but a close error is warned of only if no
    // write failed before.
    if (std::fclose(writer.file) != 0 && !failed) {
        warn(writer.path, errno != 0 ? errno : EIO);
        failed = true;
    }
    writer.file = nullptr;
    return !failed;
}

}  // namespace platform
