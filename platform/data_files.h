// The game's data files (images and sounds), read from the folder the game runs in.
#pragma once
#include <cstdio>

namespace platform {

// Opens the named data file for binary reading (no line-end translation), as fopen(name, "rb")
// would; the caller closes it with std::fclose. Null when it cannot be opened or is not a
// regular file (a FIFO, a device or a folder counts as missing).
std::FILE* openDataFile(const char* name);

}  // namespace platform
