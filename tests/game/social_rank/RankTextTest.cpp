// The rules' texts: payout time, weekday labels in both languages, and filling a layout text.
#include <gtest/gtest.h>

#include "social/KRRankText.h"
#include "tests/game/social_rank/RankTestSupport.h"

namespace {

using ranktest::RankTest;

// Both numbers are padded to two digits, so hour 9 and minute 5 give "09:05" and not "9:5".
TEST(RankTextTest, DayDescIsHoursAndMinutesWithTwoDigits) {
    EXPECT_EQ(getDayDesc(9, 5), "09:05");
    EXPECT_EQ(getDayDesc(21, 30), "21:30");
}

// A doubled percent sign comes out as one while a later %s is still found. A second %s, other
// conversions such as %d and %n, and a lone % at the end must come through unchanged.
TEST(RankTextTest, FillsTheFirstStringPlaceholderOnly) {
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {
        {"Paid at %s every day.", "Paid at 21:00 every day."},
        {"%s", "21:00"},
        {"no placeholder", "no placeholder"},
        {"100%% at %s", "100% at 21:00"},
        {"%s then %s", "21:00 then %s"},
        {"%d and %n stay, %s", "%d and %n stay, 21:00"},
        {"ends with %", "ends with %"},
    };
    for (const Case& c : cases) EXPECT_EQ(fillTextPlaceholder(c.format, "21:00"), c.expected) << c.format;
}

class WeekDescTest : public RankTest {};

TEST_F(WeekDescTest, WeekdaysInEnglishWithEveryOtherValueSaturday) {
    const char* expected[] = {"Sun.", "Mon.", "Tues.", "Wed.", "Thur.", "Fri.", "Sat."};
    for (int day = 0; day < 7; ++day) EXPECT_EQ(getWeekDesc(day), expected[day]) << day;
    // The label must hold for a day on either side of 0 to 6, so 9 and -1 both give the last
    // weekday.
    EXPECT_EQ(getWeekDesc(9), "Sat.");
    EXPECT_EQ(getWeekDesc(-1), "Sat.");
}

TEST_F(WeekDescTest, WeekdaysInChinese) {
    // The language has to be switched before the first label is asked for.
    deviceLanguage("zh-CN");
    const char* expected[] = {"日", "一", "二", "三", "四", "五", "六"};
    for (int day = 0; day < 7; ++day) EXPECT_EQ(getWeekDesc(day), expected[day]) << day;
    EXPECT_EQ(getWeekDesc(9), "六");
}

}  // namespace
