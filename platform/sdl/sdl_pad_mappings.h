// The user's gamepad mapping file, read once in linear time and given to SDL a pad at a time:
// SDL looks through every mapping it holds for each one added, so adding a file's thousands of
// lines at once takes time that grows with their square.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::sdl {

// The largest mapping file read, in bytes: the community's file of every pad known, for all
// systems, is under 1 MB.
inline constexpr std::size_t kLargestMappingFile = 4 << 20;

// Reads the mapping file `path` (one pad a line, as SDL reads them) in place of the one read
// before, keeping the lines of this system. The number of pads it maps; -1, with `why` saying
// why, when it is not a regular file, is larger than kLargestMappingFile or cannot be read; 0
// when it is missing.
std::int32_t readPadMappings(const char* path, std::string& why);

// Gives SDL the file's mappings of the pad at device index `device`, once; call it before asking
// SDL whether the pad is a gamepad.
void givePadMappings(int device);

// Forgets the file's mappings not given yet (the input's end).
void forgetPadMappings();

}  // namespace platform::sdl
