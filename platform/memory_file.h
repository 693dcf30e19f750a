// Bytes in memory read through a std::FILE, as a file on disk would be.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

namespace platform {

// A stream reading `bytes` from the start (binary); the caller closes it with std::fclose and
// keeps `bytes` unchanged until then. Null when the system cannot make one.
std::FILE* openMemoryFile(std::vector<std::uint8_t>& bytes);

}  // namespace platform
