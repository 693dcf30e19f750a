// The per-process input file of the fuzz targets, in TMPDIR (or /tmp).
#include "input_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Keeps one input file per process, named once from the folder and process id; each call
// overwrites the previous input.
const char* writeInputFile(const std::uint8_t* data, std::size_t size) {
    static const std::string name = [] {
        const char* folder = std::getenv("TMPDIR");
        return std::string(folder && *folder ? folder : "/tmp") + "/cycle-arena-fuzz-" +
               std::to_string(getpid()) + ".bin";
    }();
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (!file) return nullptr;
    const bool written = std::fwrite(data, 1, size, file) == size;
    // fclose stands first so the file is closed even after a short write, and a failed final flush
    // also gives null.
    return std::fclose(file) == 0 && written ? name.c_str() : nullptr;
}
