/*
 * Formats remaining seconds as two-digit minutes and seconds for a countdown.
 */
#include "offers/KRDiscountTask.h"

#include <cstdio>

namespace {

std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

KRCountdownText countdownText(float seconds) {
    // Fractions are cut: 125.9 becomes 125, shown as 02 and 05.
    const int whole = seconds > 0.f ? int(seconds) : 0;
    return {twoDigits(whole / 60), twoDigits(whole % 60)};
}
