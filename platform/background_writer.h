// A file written by a thread of its own: the game's thread hands it finished text and never
// waits for the disk. The replay recorders write through it.
#pragma once
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

// One file being written. Opened by openBackgroundWriter, closed by closeBackgroundWriter; the
// text is handed over under `lock` and the thread alone touches the file until it is joined.
struct BackgroundWriter {
    std::FILE* file = nullptr;
    std::string path;
    std::thread thread;
    std::mutex lock;
    std::condition_variable wake;
    std::string handed;  // text waiting for the thread
    bool closing = false;
    bool failed = false;  // a write failed: the warning is out, nothing more is written
};

// Makes or empties the file at `path` and starts its thread. False, with one warning line on
// stderr, when the file cannot be made.
bool openBackgroundWriter(BackgroundWriter& writer, const std::string& path);

// Hands `text` to the thread and empties it; nothing when it is empty.
void handToWriter(BackgroundWriter& writer, std::string& text);

// Whether a write has failed (its warning is out).
bool backgroundWriterFailed(BackgroundWriter& writer);

// Writes what was handed, ends the thread and closes the file. False when a write or the close
// failed (one warning line said so).
bool closeBackgroundWriter(BackgroundWriter& writer);

}  // namespace platform
