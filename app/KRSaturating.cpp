#include "app/KRSaturating.h"

#include <climits>
#include <cmath>

int clampToInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int saturatingAdd(int a, long long b) {
    // Beyond twice the int range the sum saturates anyway; held there, it cannot overflow.
    constexpr long long kReach = 2LL * INT_MAX + 2;
    if (b > kReach) b = kReach;
    if (b < -kReach) b = -kReach;
    return clampToInt(static_cast<long long>(a) + b);
}

int truncateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}
