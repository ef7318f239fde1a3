#pragma once
// Local wall-clock moments for tests: the zone is fixed to UTC so dates read the same on
// every machine.
#include <cstdlib>
#include <ctime>

#include "engine/base/Clock.h"

namespace mrtest {

inline void useUtcZone() {
    setenv("TZ", "UTC0", 1);
    tzset();
}

// The moment of a local date and time (month 1-12).
inline eng::Clock::Seconds localMoment(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return eng::Clock::fromLocalTime(t);
}

}  // namespace mrtest
