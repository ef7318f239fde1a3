/*
 * Three stateless formatters: a clock time, a weekday label picked by the current language, and a
 * single-pass placeholder filler.
 */
#include "social/KRRankText.h"

#include <cstdio>

#include "app/KRGameHelper.h"

namespace {

struct WeekdayLabel {
    const char* cn;
    const char* en;
};

// Sunday to Saturday; Saturday also stands for every value out of range.
constexpr WeekdayLabel kWeekdays[7] = {
    {"日", "Sun."}, {"一", "Mon."}, {"二", "Tues."}, {"三", "Wed."},
    {"四", "Thur."}, {"五", "Fri."}, {"六", "Sat."},
};

}  // namespace

std::string getDayDesc(int hour, int minute) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}

std::string getWeekDesc(int weekday) {
    // The test stops below 6 because entry 6 doubles as the fallback: 5 gives "Fri.", while 6, 7
    // and -1 all give "Sat.", so the index stays inside the array.
    const WeekdayLabel& label = (weekday >= 0 && weekday < 6) ? kWeekdays[weekday] : kWeekdays[6];
    return KRGameHelper::isChineseLanguage() ? label.cn : label.en;
}

std::string fillTextPlaceholder(const std::string& format, const std::string& value) {
    std::string out;
    out.reserve(format.size() + value.size());
    bool filled = false;
    // Only the format is scanned; the value is appended whole, so a "%s" or "%%" inside it
    // survives. "%s: 100%%" with "Ann" becomes "Ann: 100%", and a lone '%' at the end is copied.
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char next = format[i + 1];
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (next == 's' && !filled) {
                out += value;
                filled = true;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}
