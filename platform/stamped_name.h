// Names by the moment a file is made: a replay, a screenshot. The local date and time lead the
// name, so a folder listed by name is listed by time.
#pragma once
#include <cstddef>
#include <ctime>
#include <string>

namespace platform {

// Characters of the stamp that starts every such name: 2026-12-22_10-53-08.
inline constexpr std::size_t kStampLength = 19;

// Whether `name` starts with a stamp's digits and separators.
bool startsWithStamp(const std::string& name);

// A stamped name's path in `folder`.
struct StampedPath {
    std::string path;   // folder/STAMP.ext, folder/STAMP-2.ext, ...; empty when none was free
    std::string stamp;  // the stamp of `moment`, for the message when none was free
};

// The first path of `folder`/STAMP`extension`, then "-2", "-3", ... after the stamp, that no file
// has yet, STAMP being `moment` in local time; none after 100 names in one second. Checks only
// that no file exists: the caller writes it.
StampedPath freeStampedPath(const std::string& folder, std::time_t moment, const char* extension);

}  // namespace platform
