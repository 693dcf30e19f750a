// The game's data files (images and sounds): looked for in the folder the game runs in first.
#pragma once
#include <cstdio>

namespace platform {

// Opens the named data file for binary reading (no line-end translation), as fopen(name, "rb")
// would, from the working folder or else from where the platform keeps the game's data; the
// caller closes it with std::fclose. Null when it is in none of them. Only a regular file
// counts as found: a FIFO, a device or a folder of that name counts as missing.
std::FILE* openDataFile(const char* name);

}  // namespace platform
