// Data files on the scripted platform: read from the current folder.
#include "platform/data_files.h"

namespace platform {

std::FILE* openDataFile(const char* name) {
    return std::fopen(name, "rb");
}

}  // namespace platform
