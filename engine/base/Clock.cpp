#include "engine/base/Clock.h"

#include <atomic>
#include <cmath>

namespace eng {

namespace {
std::atomic<bool> g_overridden{false};
// Seconds since the epoch, with fractions so that small advances add up.
std::atomic<double> g_value{0};
}  // namespace

time_t Clock::now() {
    return g_overridden.load() ? static_cast<time_t>(std::floor(g_value.load())) : std::time(nullptr);
}

std::tm Clock::localTime(time_t t) {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void Clock::setOverride(time_t t) {
    g_value.store(static_cast<double>(t));
    g_overridden.store(true);
}

void Clock::advance(double seconds) {
    if (!g_overridden.load()) setOverride(std::time(nullptr));
    g_value.store(g_value.load() + seconds);
}

void Clock::clearOverride() { g_overridden.store(false); }

bool Clock::isOverridden() { return g_overridden.load(); }

}  // namespace eng
