// Replacing a file whole: a run stopped at any point leaves either the old file or the new one.
#pragma once
#include <string>

namespace platform {

// Writes `text` to `path`.tmp, flushed to the disk, then puts it in place of `path` (made or
// replaced; its folder is made when missing). 0, or the errno value of the step that failed
// (the temporary file is removed then).
int writeFileAtomically(const std::string& path, const std::string& text);

}  // namespace platform
