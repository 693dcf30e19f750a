// Names by the moment a file is made.
#include "platform/stamped_name.h"

#include <filesystem>
#include <system_error>

#include "platform/calendar_time.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr const char* kStampFormat = "%Y-%m-%d_%H-%M-%S";
// The same stamp's pattern: d for a digit, every other character itself.
constexpr const char* kStampPattern = "dddd-dd-dd_dd-dd-dd";
// Files made within one second get "-2", "-3", ... after the stamp; beyond this many none is made.
constexpr int kMostSameSecond = 100;

}  // namespace

bool startsWithStamp(const std::string& name) {
    if (name.size() < kStampLength) return false;
    for (std::size_t i = 0; i < kStampLength; ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        if (kStampPattern[i] == 'd' ? !digit : name[i] != kStampPattern[i]) return false;
    }
    return true;
}

StampedPath freeStampedPath(const std::string& folder, std::time_t moment, const char* extension) {
    const std::tm local = localCalendarTime(moment);
    char stamp[kStampLength + 1];
    std::strftime(stamp, sizeof stamp, kStampFormat, &local);
    for (int n = 1; n <= kMostSameSecond; ++n) {
        const std::string name = stamp + (n > 1 ? "-" + std::to_string(n) : "") + extension;
        const std::string path = (fs::path(folder) / name).string();
        std::error_code error;
        if (!fs::exists(path, error)) return {path, stamp};
    }
    return {"", stamp};
}

}  // namespace platform
