// Opening a file for reading only when it is a regular file: a FIFO, a device or a folder in its
// place would block the reader or feed it endless bytes.
#pragma once
#include <cstdio>
#include <string>

namespace platform {

// Opens `name` for binary reading when it is a regular file; the caller closes it with
// std::fclose. Null when it cannot be opened or is anything else (a FIFO, a device, a folder),
// and then `why`, when given, says which in a few words ("No such file or directory", "not a
// regular file") and errno is the open's error (0 for a file that is not regular). Never blocks
// on the open.
std::FILE* openRegularFile(const char* name, std::string* why = nullptr);

}  // namespace platform
