// A small file read whole through openRegularFile, in blocks, stopping one byte past the limit.
#include "platform/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/regular_file.h"

namespace platform {

WholeFile readWholeFile(const char* name, std::size_t largest, std::string& text,
                        std::string& why) {
    text.clear();
    std::FILE* file = openRegularFile(name, &why);
    if (file == nullptr) return errno == ENOENT ? WholeFile::Missing : WholeFile::Refused;
    char block[1 << 16];
    bool fits = true;
    while (fits) {
        const std::size_t count = std::fread(block, 1, sizeof block, file);
        if (count == 0) break;
        fits = text.size() + count <= largest;
        text.append(block, fits ? count : largest + 1 - text.size());
    }
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        why = std::string("cannot be read: ") + std::strerror(error);
        return WholeFile::Refused;
    }
    if (!fits) {
        why = "larger than " + std::to_string(largest) + " bytes";
        return WholeFile::Refused;
    }
    return WholeFile::Read;
}

}  // namespace platform
