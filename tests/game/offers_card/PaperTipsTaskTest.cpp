// The task and discount state machine across runs and restarts, the countdown and the price.
#include <gtest/gtest.h>

#include <tuple>

#include "offers/KRDiscountTask.h"
#include "tests/game/offers_card/PaperTipsTestSupport.h"

namespace {

using cardtest::kGoldRole;
using cardtest::PaperTipsTest;

// Follows an offer from saved task to discount to its end, and checks the two helpers that cut the
// price and format the clock. The state lives in two places: the saved values, which outlast a
// restart, and the static state of the card, which the fixture resets to stand for a new process.
// Tests write the saved values first, then make a card that reads them, then move the time and
// refresh the card with flush or frame steps. Moving the time alone does not change what the card
// shows; a refresh or a tick has to follow.
TEST(DiscountPriceTest, IsAQuarterOfThePriceCutToAWholeNumber) {
    for (const auto& [price, discounted] : {std::tuple{50, 12}, {100, 25}, {3, 0}, {7, 1}, {1500, 375}, {0, 0}})
        EXPECT_EQ(discountPrice(price), discounted) << price;
}

TEST(CountdownTextTest, ShowsWholeMinutesAndSeconds) {
    // Fractions are cut, not rounded, so 179.5 s reads 02:59, and a negative rest reads as 00:00.
    for (const auto& [seconds, text] : {std::tuple{180.f, "03:00"}, {179.5f, "02:59"}, {61.f, "01:01"},
                                        {0.4f, "00:00"}, {-2.f, "00:00"}, {600.f, "10:00"}}) {
        const KRCountdownText shown = countdownText(seconds);
        EXPECT_EQ(shown.minutes + ":" + shown.seconds, text) << seconds;
    }
}

TEST_F(PaperTipsTest, ATaskOfIndexZeroReachedByTwoRunsOf35WithinFiveMinutesOpensTheDiscount) {
    signIn();
    // Task 0 asks for 60 points within 300 s. Begun 10 s ago, it has 290 s left, which is 04:50.
    saveTask(0, kGoldRole, false, 0, 10);
    KRPaperTips* first = card(35);
    EXPECT_EQ(first->shownCard(), "task");
    EXPECT_EQ(KRPaperTips::s_scoreCount, 35);
    EXPECT_EQ(TovaGlobal::getDiscountScore(), 35);
    EXPECT_EQ(clock(first, "taskTime1", "taskTime2"), "04:50");
    EXPECT_EQ(label(first, "task1"), "Score 60 points in time");
    EXPECT_EQ(label(first, "task3"), "So far: 35 points");
    EXPECT_EQ(first->getRoleInfo().id, kGoldRole);
    first->removeFromParent();

    // 130 s have now passed of the 300, and 35 + 35 = 70 points reach the 60, so the second card
    // opens the discount with a full clock of its own.
    harness.advanceTime(120);
    KRPaperTips* second = card(35);
    ASSERT_EQ(second->shownCard(), "discount");
    EXPECT_EQ(clock(second, "discountTime1", "discountTime2"), "03:00");
    EXPECT_EQ(label(second, "discountOriginPrice"), "50");
    EXPECT_EQ(label(second, "discountCurPrice"), "12");
    EXPECT_TRUE(TovaGlobal::getHaveDiscount());
    EXPECT_TRUE(TovaGlobal::getDiscountTaskFinish());
    // Reaching the task stamps the time anew, so the discount is counted from this moment and not
    // from the begin of the task.
    EXPECT_EQ(TovaGlobal::getToDiscountTaskBeginOrFinishTime(), 0);
    // The role plays in place of the placeholder, once.
    eng::Node* placeholder = second->getArmatureByKey("discountRole");
    EXPECT_FALSE(placeholder->isVisible());
    ASSERT_NE(placeholder->getParent()->getChildByTag(KRPaperTips::kRoleTag), nullptr);
    // A refresh of a card that already shows the discount must not add a second role node.
    second->flush();
    int roles = 0;
    for (eng::Node* child : placeholder->getParent()->getChildren()) roles += child->getTag() == KRPaperTips::kRoleTag;
    EXPECT_EQ(roles, 1);
}

TEST_F(PaperTipsTest, ASavedTaskScoreAtTheLargestIntCountsAsReachedRatherThanWrappingAround) {
    signIn();
    // The largest int plus 35 does not fit in an int. Wrapped around it would be negative, far
    // below the 60 points, and the task would look unreached.
    saveTask(0, kGoldRole, false, 2147483647, 10);
    KRPaperTips* paper = card(35);
    EXPECT_EQ(paper->shownCard(), "discount");
    EXPECT_TRUE(TovaGlobal::getDiscountTaskFinish());
}

TEST_F(PaperTipsTest, TheCountdownRewritesTheClockAndEndsTheDiscountWhenItRunsOut) {
    signIn();
    TovaGlobal::setPaperLevel2Finish();
    TovaGlobal::setHavePopEvaluateDlg();
    // Reached 170 s ago, the discount has 10 of its 180 s left.
    saveTask(1, kGoldRole, true, 0, 170);
    KRPaperTips* paper = card(1);
    ASSERT_EQ(paper->shownCard(), "discount");
    EXPECT_EQ(clock(paper, "discountTime1", "discountTime2"), "00:10");
    // The time is moved and frames are run over about the same span, so that the ticks find it
    // changed: 10 - 3 = 7 s.
    harness.advanceTime(3);
    harness.stepSeconds(3.05);
    EXPECT_EQ(clock(paper, "discountTime1", "discountTime2"), "00:07");
    // 3 + 8 = 11 s is past the 10 that were left, so a tick ends the discount and stops the
    // countdown.
    harness.advanceTime(8);
    harness.stepSeconds(8.05);
    EXPECT_NE(paper->shownCard(), "discount");
    EXPECT_FALSE(TovaGlobal::getHaveDiscount());
    EXPECT_FALSE(paper->isScheduled(KRPaperTips::kTickKey));
    // The task of this process stays taken: no new task before the process ends.
    harness.advanceTime(600);
    // The saved offer is gone and the two minutes are over, yet repeated refreshes must not start
    // another task.
    for (int i = 0; i < 50; ++i) {
        paper->flush();
        ASSERT_NE(paper->shownCard(), "task");
    }
}

TEST_F(PaperTipsTest, ASavedTaskThatExpiredWhileTheAppWasClosedIsClearedAndANewOneWaitsTwoMinutes) {
    signIn();
    TovaGlobal::setPaperLevel2Finish();
    TovaGlobal::setHavePopEvaluateDlg();
    // 301 s is one second over the limit of task 0. The run of 50 would lift the saved 20 to 70
    // points, so expiry has to win over the score.
    saveTask(0, kGoldRole, false, 20, 301);
    KRPaperTips* paper = card(50);
    EXPECT_NE(paper->shownCard(), "task");
    EXPECT_NE(paper->shownCard(), "discount");
    EXPECT_FALSE(TovaGlobal::getHaveDiscount());

    // The 301 s already spent do not shorten the wait: at 119 s after the card was made there is
    // still no task, at 120 s there is.
    harness.advanceTime(119);
    paper->flush();
    EXPECT_NE(paper->shownCard(), "task");
    EXPECT_FALSE(TovaGlobal::getHaveDiscount());

    harness.advanceTime(1);
    paper->flush();
    ASSERT_EQ(paper->shownCard(), "task");
    // The earlier run of 50 does not count towards the new task.
    EXPECT_EQ(KRPaperTips::s_scoreCount, 0);
    // The test does not fix which task or role is picked. It reads the choice back and checks that
    // the process state, the saved values and the role table agree on it.
    const int index = KRPaperTips::processState().currentTask;
    const KRDiscountTask* task = discountTaskAt(index);
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(TovaGlobal::getHaveDiscount());
    EXPECT_FALSE(TovaGlobal::getDiscountTaskFinish());
    EXPECT_EQ(TovaGlobal::getDiscountTaskIndex(), index);
    EXPECT_EQ(TovaGlobal::getDiscountRoleIndex(), KRPaperTips::s_PXAndGoldDiscountRoleIndex);
    const RoleInfo* role = TovaRole::getRoleInfo(KRPaperTips::s_PXAndGoldDiscountRoleIndex);
    ASSERT_NE(role, nullptr);
    EXPECT_FALSE(role->owned);
    EXPECT_TRUE(role->target == RoleTarget::Gold || role->target == RoleTarget::PXCredits);
    // The task begins with this refresh, so its whole time limit is left.
    EXPECT_FLOAT_EQ(paper->getRemaining(), float(task->timeLimit));
}

TEST_F(PaperTipsTest, NoNewTaskIsOfferedInTheFirstTwoMinutesOfAProcess) {
    signIn();
    TovaGlobal::setPaperLevel2Finish();
    TovaGlobal::setHavePopEvaluateDlg();
    KRPaperTips* paper = card(0);
    // Checks at 0, 7, 14 and so on up to 119 s, the last moment before the wait ends. The final
    // step of the loop then moves the time to 126 s, where a task is due.
    for (int second = 0; second < 120; second += 7) {
        paper->flush();
        EXPECT_NE(paper->shownCard(), "task") << second;
        harness.advanceTime(7);
    }
    EXPECT_FALSE(TovaGlobal::getHaveDiscount());
    paper->flush();
    EXPECT_EQ(paper->shownCard(), "task");
}

TEST_F(PaperTipsTest, WithNoRoleLeftToBuyDiscountsCloseForTheProcess) {
    signIn();
    TovaGlobal::setPaperLevel2Finish();
    TovaGlobal::setHavePopEvaluateDlg();
    // Takes the roles that gold or credits could still buy, which leaves nothing to offer at a
    // discount.
    for (int id : TovaRole::haveGoldPXCanBuyRole()) TovaRole::getRole(id);
    KRPaperTips* paper = card(0);
    // Past the 120 s wait, so the missing task comes from the lack of roles and not from the time.
    harness.advanceTime(200);
    paper->flush();
    EXPECT_NE(paper->shownCard(), "task");
    EXPECT_TRUE(KRPaperTips::processState().discountClosed);
}

TEST_F(PaperTipsTest, ASavedTaskNamingNoTaskIsDropped) {
    signIn();
    // Saved a second ago, so the offer is dropped for its index, not for its age.
    saveTask(7, kGoldRole, false, 0, 1);
    KRPaperTips* paper = card(10);
    EXPECT_NE(paper->shownCard(), "task");
    EXPECT_FALSE(TovaGlobal::getHaveDiscount());
}

TEST_F(PaperTipsTest, TheResultScreenAsksAgainOnlyWhileATaskOrDiscountIsShown) {
    signIn();
    saveTask(2, kGoldRole, false, 0, 5);
    KRPaperTips* paper = card(10);
    ASSERT_EQ(paper->shownCard(), "task");
    // The offered role was obtained elsewhere and the saved offer ended.
    TovaGlobal::setHaveDiscount(false);
    // Finds the saved offer ended and sets both the current task and the offered role back to -1,
    // the value for none.
    paper->flushTemp();
    EXPECT_EQ(KRPaperTips::processState().currentTask, -1);
    EXPECT_EQ(KRPaperTips::s_PXAndGoldDiscountRoleIndex, -1);
    EXPECT_NE(paper->shownCard(), "task");
}

}  // namespace
