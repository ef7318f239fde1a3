/*
 * Exercises the clock readings and the counting label action of TovaKit, with the harness
 * controlling both time and frames. The fixture switches to UTC before each test, and a clock test
 * must set the harness time before it reads anything back. The counting tests share runCount,
 * which creates a label, runs the action and steps frame by frame, returning each new text with
 * the frame it appeared in. The expectations then compare the texts, their number and the gaps
 * between frames.
 */
#include "app/TovaKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/nodes/Label.h"
#include "tests/game/app/LocalTimeForTests.h"
#include "testing/Harness.h"

namespace {

class TovaKitTest : public ::testing::Test {
protected:
    void SetUp() override { mrtest::useUtcZone(); }
    mrtest::Harness h;
};

TEST_F(TovaKitTest, GetTimeCountsWithinTheMonthAndFallsBackAtItsEnd) {
    h.setTime(mrtest::localMoment(2026, 1, 31, 23, 59, 59));
    const int lastSecond = TovaKit::getTime();
    // The day counts from 1, so the last second of 31 January reads 2678400 + 86399 = 2764799. One
    // second later it is 1 February and the reading drops to 86400, so a difference taken across a
    // month's end comes out negative.
    EXPECT_EQ(lastSecond, 31 * 86400 + 23 * 3600 + 59 * 60 + 59);
    h.advanceTime(1);
    EXPECT_EQ(TovaKit::getTime(), 1 * 86400);
    EXPECT_LT(TovaKit::getTime(), lastSecond);
}

// The clock reads the full year and the month from zero, also after January 2038 (beyond a 32-bit
// count of seconds).
TEST_F(TovaKitTest, GetActualTimeHasTheFullYearAndMonthFromZero) {
    for (const TovaDate& when : {TovaDate{2026, 11, 31, 20, 15, 7}, TovaDate{2040, 2, 14, 12, 30, 5}}) {
        SCOPED_TRACE(when.year);
        // TovaDate holds months from zero while localMoment takes them from one: month 11 is
        // December and is passed as 12.
        h.setTime(mrtest::localMoment(when.year, when.month + 1, when.day, when.hour, when.minute, when.second));
        const TovaDate d = TovaKit::getActualTime();
        EXPECT_EQ(d.year, when.year);
        EXPECT_EQ(d.month, when.month);
        EXPECT_EQ(d.day, when.day);
        EXPECT_EQ(d.hour, when.hour);
        EXPECT_EQ(d.minute, when.minute);
        EXPECT_EQ(d.second, when.second);
        EXPECT_EQ(TovaKit::getTime(), when.day * 86400 + when.hour * 3600 + when.minute * 60 + when.second);
    }
}

// Runs the counting action and records the label's text whenever it changes, with the time.
struct Shown {
    std::string text;
    int frame;
};

std::vector<Shown> runCount(mrtest::Harness& h, int from, int to, int steps, float seconds, int frames) {
    eng::Label* label = eng::Label::createWithSystemFont("x", "", 20);
    h.scene()->addChild(label);
    eng::Action* count = TovaKit::changeIntSmooth(from, to, steps, seconds, label);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_NE(count, nullptr);
    std::vector<Shown> shown;
    // A text that changed before the action even runs is recorded as frame 0; the equal-ends case
    // relies on this.
    if (label->getString() != "x") shown.push_back({label->getString(), 0});
    h.scene()->runAction(count);
    std::string last = label->getString();
    for (int f = 1; f <= frames; ++f) {
        h.step();
        if (label->getString() != last) {
            last = label->getString();
            shown.push_back({last, f});
        }
    }
    return shown;
}

TEST_F(TovaKitTest, ChangeIntSmoothShowsEachStepAndEndsExactlyOnTheTarget) {
    // 0 -> 7 in 3 steps: d = 2, so 2, 4 and then 7, every 0.5 s (30 frames).
    const std::vector<Shown> shown = runCount(h, 0, 7, 3, 1.5f, 120);
    // Exactly three changes in 120 frames, though the count needs about 90, so a late extra change
    // would show up here as well.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "2");
    EXPECT_EQ(shown[1].text, "4");
    EXPECT_EQ(shown[2].text, "7");
    EXPECT_NEAR(shown[0].frame, 30, 1);
    EXPECT_NEAR(shown[1].frame - shown[0].frame, 30, 1);
    EXPECT_NEAR(shown[2].frame - shown[1].frame, 30, 1);
}

TEST_F(TovaKitTest, ChangeIntSmoothWithTooManyStepsCountsOneByOne) {
    // 0 -> 2 in 5 steps: d would be 0, so it counts 1, 2 over 2 steps of half the time each.
    const std::vector<Shown> shown = runCount(h, 0, 2, 5, 1.0f, 120);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "1");
    EXPECT_EQ(shown[1].text, "2");
    EXPECT_NEAR(shown[1].frame - shown[0].frame, 30, 1);

    // Downwards the same way.
    const std::vector<Shown> down = runCount(h, 3, 1, 4, 1.0f, 120);
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[0].text, "2");
    EXPECT_EQ(down[1].text, "1");
}

TEST_F(TovaKitTest, ChangeIntSmoothOfEqualEndsShowsTheNumberAtOnce) {
    const std::vector<Shown> shown = runCount(h, 42, 42, 10, 1.0f, 10);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "42");
    EXPECT_EQ(shown[0].frame, 0);
}

}  // namespace
