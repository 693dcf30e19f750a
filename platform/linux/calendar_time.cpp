// The thread-safe POSIX conversions.
#include "platform/calendar_time.h"

namespace platform {

// The caller gets its own copy; as in any std::tm, tm_year counts from 1900 and tm_mon from 0.
std::tm localCalendarTime(std::time_t moment) {
    std::tm calendar{};
    localtime_r(&moment, &calendar);
    return calendar;
}

std::tm utcCalendarTime(std::time_t moment) {
    std::tm calendar{};
    gmtime_r(&moment, &calendar);
    return calendar;
}

}  // namespace platform
