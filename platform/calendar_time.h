// A moment as a calendar date and time, for names and stamps the player reads.
#pragma once
#include <ctime>

namespace platform {

// `moment` in the machine's local time zone.
std::tm localCalendarTime(std::time_t moment);

// `moment` in UTC.
std::tm utcCalendarTime(std::time_t moment);

}  // namespace platform
