// Writing a file whole in place of the old one, so that a reader, a second writer or a crash at
// any point finds either the old file or the new one, never a part of either.
#pragma once
#include <string>

namespace platform {

// Writes `text` to a new file of a name no one else uses in `path`'s folder (never following a
// link there), flushes it to the disk, then puts it in `path`'s place in one step. 0, or the
// errno of the step that failed (nothing is left behind then).
int replaceFile(const std::string& path, const std::string& text);

}  // namespace platform
