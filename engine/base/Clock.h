#pragma once
// Local wall-clock time through one function that tests can set.
#include <ctime>

namespace eng {

class Clock {
public:
    // Seconds since the epoch: the override when set, else the system time.
    static time_t now();
    // Broken-down local time of `t`.
    static std::tm localTime(time_t t);
    static void setOverride(time_t t);
    static void advance(double seconds);
    static void clearOverride();
    static bool isOverridden();
};

}  // namespace eng
