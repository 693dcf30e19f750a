// Reading a small file whole, a regular file only and no larger than its caller allows: the
// settings and the pad mappings.
#pragma once
#include <cstddef>
#include <string>

namespace platform {

// What readWholeFile found.
enum class WholeFile {
    Read,     // read whole
    Missing,  // no file of that name
    Refused,  // not a regular file, too large, or unreadable
};

// Reads the regular file `name` whole into `text` when it holds at most `largest` bytes. When it
// does not, `why` says why in a few words: the open's error ("No such file or directory"), "not
// a regular file", "larger than N bytes", "cannot be read: ...". Never blocks on a FIFO and never
// reads more than `largest` + 1 bytes.
WholeFile readWholeFile(const char* name, std::size_t largest, std::string& text, std::string& why);

}  // namespace platform
