// Data files are read from the folder the game runs in.
#include "platform/data_files.h"

namespace platform {

std::FILE* openDataFile(const char* name) {
    return std::fopen(name, "rb");
}

}  // namespace platform
