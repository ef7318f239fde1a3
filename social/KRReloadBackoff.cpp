/*
 * Counts the answers that brought no running countdown and turns that count into a capped,
 * randomly spread wait.
 */
#include "social/KRReloadBackoff.h"

#include <algorithm>
#include <cstdlib>

void KRReloadBackoff::answered(bool countdownsAhead) {
    ahead_ = countdownsAhead;
    if (ahead_) fruitless_ = 0;
}

float KRReloadBackoff::nextWait() {
    if (ahead_) return 0.f;
    float base = kFirstWait;
    // Counts 0, 1 and 2 give 30, 60 and 120 seconds; 5 reaches 960, cut to 600. Stopping at the
    // cap keeps a long streak from growing the value further.
    for (int i = 0; i < fruitless_ && base < kLongestWait; ++i) base *= 2.f;
    base = std::min(base, kLongestWait);
    ++fruitless_;
    // lrand48 is uniform over [0, 2^31).
    const float unit = float(double(lrand48()) / 2147483648.0);
    return base * (1.f + kJitter * (2.f * unit - 1.f));
}
