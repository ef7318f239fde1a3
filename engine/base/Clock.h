#pragma once
// Local wall-clock time through one function that tests can set. Seconds are 64-bit on every
// target: a 32-bit time_t (32-bit ARM) ends in January 2038.
#include <cstdint>
#include <ctime>

namespace eng {

class Clock {
public:
    using Seconds = std::int64_t;

    // Seconds since the epoch: the override when set, else the system time.
    static Seconds now();
    // Broken-down local time of `t`.
    static std::tm localTime(Seconds t);
    // The moment of a local calendar time, by mktime's rules (fields out of range carry over;
    // tm_isdst -1 lets the zone decide). -1 when it cannot be represented.
    static Seconds fromLocalTime(std::tm t);
    static void setOverride(Seconds t);
    static void advance(double seconds);
    static void clearOverride();
    static bool isOverridden();
};

}  // namespace eng
