/*
 * Reads the time from the system clock or from a process-wide override, and converts between
 * seconds and local calendar fields. The override is a value and a flag: the value is stored
 * before the flag is raised, so a thread that sees the flag finds a value in place.
 */
#include "engine/base/Clock.h"

#include <atomic>
#include <cmath>

#if defined(__ANDROID__) && !defined(__LP64__)
#include <time64.h>  // 32-bit Android keeps a 32-bit time_t; these calls take 64-bit seconds
#define MR_CLOCK_TIME64 1
#else
static_assert(sizeof(time_t) >= 8, "64-bit time_t needed (32-bit glibc targets build with _TIME_BITS=64)");
#endif

namespace eng {

namespace {
std::atomic<bool> g_overridden{false};
// Seconds since the epoch, with fractions so that small advances add up.
std::atomic<double> g_value{0};

Clock::Seconds systemNow() { return static_cast<Clock::Seconds>(std::time(nullptr)); }
}  // namespace

Clock::Seconds Clock::now() {
    // Floor keeps the result a whole second already reached: from 100, advances of 0.5 read 100,
    // then 101.
    return g_overridden.load() ? static_cast<Seconds>(std::floor(g_value.load())) : systemNow();
}

std::tm Clock::localTime(Seconds t) {
    std::tm out{};
#ifdef MR_CLOCK_TIME64
    const time64_t when = t;
    localtime64_r(&when, &out);
#else
    const time_t when = static_cast<time_t>(t);
    localtime_r(&when, &out);
#endif
    return out;
}

Clock::Seconds Clock::fromLocalTime(std::tm t) {
#ifdef MR_CLOCK_TIME64
    return static_cast<Seconds>(mktime64(&t));
#else
    return static_cast<Seconds>(std::mktime(&t));
#endif
}

void Clock::setOverride(Seconds t) {
    g_value.store(static_cast<double>(t));
    g_overridden.store(true);
}

void Clock::advance(double seconds) {
    // Without an override the clock is first pinned to the current second; from then on it stands
    // still between advances.
    if (!g_overridden.load()) setOverride(systemNow());
    g_value.store(g_value.load() + seconds);
}

void Clock::clearOverride() { g_overridden.store(false); }

bool Clock::isOverridden() { return g_overridden.load(); }

}  // namespace eng
