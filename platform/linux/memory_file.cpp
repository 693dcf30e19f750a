// fmemopen reads the bytes in place.
#include "platform/memory_file.h"

namespace platform {

std::FILE* openMemoryFile(std::vector<std::uint8_t>& bytes) {
    return fmemopen(bytes.data(), bytes.size(), "rb");
}

}  // namespace platform
