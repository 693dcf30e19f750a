// Data files are read from the folder the game runs in.
#include "platform/data_files.h"

#include "platform/regular_file.h"

namespace platform {

std::FILE* openDataFile(const char* name) {
    return openRegularFile(name);
}

}  // namespace platform
