#pragma once
// The game's clock and the counting label.
#include <ctime>

namespace eng {
class Action;
class Label;
}  // namespace eng

// Local calendar time with the year in full (e.g. 2026) and the month 0-11.
struct TovaDate {
    int year = 0;
    int month = 0;  // 0-11
    int day = 0;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class TovaKit {
public:
    // Seconds on a clock that runs within the month: day x 86400 + hour x 3600 + minute x 60 +
    // second, local time. It grows by one a second and falls back at each month boundary.
    static int getTime();
    static TovaDate getActualTime();

    // An action aimed at `label` that counts its number from `from` to `to` in `steps` equal
    // waits over `seconds`, the last step always showing `to`. With a step below one, the step
    // becomes +-1 and the count goes one by one. When `from` equals `to` the label shows it at
    // once and the action does nothing.
    static eng::Action* changeIntSmooth(int from, int to, int steps, float seconds, eng::Label* label);
};
