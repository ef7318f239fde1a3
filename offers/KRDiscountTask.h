#pragma once
// The score tasks that unlock a discounted role, and the discount itself: a quarter of the
// role's price, cut to a whole number, for three minutes after the task was reached.
#include <string>

struct KRDiscountTask {
    int index;
    int timeLimit;  // seconds from the task's begin
    int score;      // to reach within the limit, summed over runs
};

constexpr KRDiscountTask kDiscountTasks[] = {{0, 300, 60}, {1, 360, 80}, {2, 600, 130}};
constexpr int kDiscountTaskCount = int(sizeof kDiscountTasks / sizeof kDiscountTasks[0]);
constexpr int kDiscountSeconds = 180;

// The task of `index`, or null when the index names none.
inline const KRDiscountTask* discountTaskAt(int index) {
    return index >= 0 && index < kDiscountTaskCount ? &kDiscountTasks[index] : nullptr;
}

// What the discounted role costs, in its own currency.
inline int discountPrice(int price) { return int(price * 0.25); }

// Whole minutes and seconds of `seconds`, each "%02d"; nothing below zero.
struct KRCountdownText {
    std::string minutes;
    std::string seconds;
};
KRCountdownText countdownText(float seconds);
