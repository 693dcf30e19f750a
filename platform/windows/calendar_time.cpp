// The C runtime's thread-safe conversions (the _s forms take their arguments the other way round).
#include "platform/calendar_time.h"

namespace platform {

std::tm localCalendarTime(std::time_t moment) {
    std::tm calendar{};
    localtime_s(&calendar, &moment);
    return calendar;
}

std::tm utcCalendarTime(std::time_t moment) {
    std::tm calendar{};
    gmtime_s(&calendar, &moment);
    return calendar;
}

}  // namespace platform
