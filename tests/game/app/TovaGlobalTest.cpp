/*
 * Exercises the saved player state and the event and notice calls of TovaGlobal: gold, the waiting
 * time between gifts, discounts on roles, reward notices and custom events. Time comes from the
 * harness clock, which the tests set to fixed UTC dates. getGift marks the moment and raises the
 * gift index, the index selects the wait, and getGiftState returns the seconds passed while
 * reporting readiness and the rest through its two reference arguments. Discounts depend on which
 * roles TovaRole counts as obtained, so the fixture sets the roles up again before each test.
 */
#include "app/TovaGlobal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/TovaKit.h"
#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "roles/TovaRole.h"
#include "testing/fakes/PlatformFake.h"
#include "tests/game/app/LocalTimeForTests.h"
#include "testing/Harness.h"
#include "ui/TovaLanguage.h"

namespace {

class TovaGlobalTest : public ::testing::Test {
protected:
    // The harness is a member and so already exists when this runs. Resetting the platform fake
    // forgets recorded calls, which the tests that count pushes rely on, and the roles' delayed
    // set-up follows their first one.
    void SetUp() override {
        mrtest::useUtcZone();
        PlatformFake::instance().reset();
        TovaRole::init();
        TovaRole::init_delay();
    }
    // Jumps to an absolute moment, backwards as well as forwards; h.advanceTime moves on from the
    // present one.
    void at(int year, int month, int day, int hour, int minute, int second) {
        h.setTime(mrtest::localMoment(year, month, day, hour, minute, second));
    }
    // A new process: the begin mark is taken again from the store.
    void relaunch() { TovaGlobal::setBeginTime(); }

    mrtest::Harness h;
};

TEST_F(TovaGlobalTest, FreshInstallDefaults) {
    EXPECT_EQ(TovaGlobal::getGold(), 0);
    EXPECT_EQ(TovaGlobal::getPlayNum(), 0);
    EXPECT_TRUE(TovaGlobal::isFirtTimePlay());
    EXPECT_TRUE(TovaGlobal::firstTimeOpenRankPanel());
    EXPECT_TRUE(TovaGlobal::firstTimeOpenChallengePanel());
    EXPECT_TRUE(TovaGlobal::hasOpenNotice());
    EXPECT_FALSE(TovaGlobal::havePopEvaluateDlg());
    EXPECT_EQ(TovaGlobal::getGiftCurIndex(), 0);
    EXPECT_EQ(TovaGlobal::getDiscountTaskIndex(), -1);
    EXPECT_EQ(TovaGlobal::getDiscountRoleIndex(), -9999);
    EXPECT_FALSE(TovaGlobal::getHaveDiscount());
    EXPECT_FALSE(TovaGlobal::isRandomRole());

    relaunch();
    bool ready = false;
    // An unlikely starting value makes any write visible. With no gift taken there is no wait to
    // report, so a caller has to look at ready before using the remaining time.
    int remaining = -5;
    TovaGlobal::getGiftState(ready, remaining);
    EXPECT_TRUE(ready);
    EXPECT_EQ(remaining, -5);  // left as it was
}

TEST_F(TovaGlobalTest, GoldCanBeSpentBelowZero) {
    TovaGlobal::addGold(20);
    // No balance is checked: 20 - 30 gives -10, so a caller that must not overspend has to compare
    // with getGold first.
    TovaGlobal::costGold(30);
    EXPECT_EQ(TovaGlobal::getGold(), -10);
    TovaGlobal::addPlayNum();
    TovaGlobal::addPlayNum();
    EXPECT_EQ(TovaGlobal::getPlayNum(), 2);
}

TEST_F(TovaGlobalTest, GiftWaitKeepsCountingWhileTheAppIsClosed) {
    at(2026, 3, 14, 9, 0, 0);
    relaunch();
    at(2026, 3, 14, 10, 0, 0);
    TovaGlobal::getGift();  // first gift taken at 10:00:00; the second waits 300 s

    at(2026, 3, 14, 10, 1, 0);
    TovaGlobal::setEndTime();  // leaves the foreground, the process ends
    at(2026, 3, 14, 10, 3, 0);
    relaunch();

    bool ready = true;
    int remaining = 0;
    at(2026, 3, 14, 10, 4, 59);
    // The two minutes spent closed are counted: 10:00:00 to 10:04:59 is 299 s, where leaving them
    // out would give 179.
    EXPECT_EQ(TovaGlobal::getGiftState(ready, remaining), 299);
    EXPECT_FALSE(ready);
    EXPECT_EQ(remaining, 1);
    at(2026, 3, 14, 10, 5, 0);
    // Reaching the wait exactly is enough: 300 s passed against a wait of 300.
    TovaGlobal::getGiftState(ready, remaining);
    EXPECT_TRUE(ready);
}

TEST_F(TovaGlobalTest, AGiftTakenThisSecondIsNotReadyAgain) {
    at(2026, 3, 14, 10, 0, 0);
    TovaGlobal::getGift();
    bool ready = true;
    int remaining = 0;
    // Zero seconds passed means a wait that has just begun. It must stay distinct from the state
    // before the first gift, which is ready.
    EXPECT_EQ(TovaGlobal::getGiftState(ready, remaining), 0);
    EXPECT_FALSE(ready);
    EXPECT_EQ(remaining, 300);
}

TEST_F(TovaGlobalTest, GiftWaitsFollowTheTableAndCrossingAMonthMakesTheGiftReady) {
    struct Case {
        int giftsTaken;
        int wait;
    };
    // Only one or two gifts taken have short waits; later counts, and a negative one, get the
    // longest wait of 43200 s.
    for (const Case& c : {Case{1, 300}, Case{2, 1200}, Case{3, 43200}, Case{9, 43200}, Case{-2, 43200}}) {
        SCOPED_TRACE(c.giftsTaken);
        at(2026, 3, 14, 12, 0, 0);
        TovaGlobal::getGift();
        // Written after getGift, because that call raises the index itself and would shift the
        // case by one.
        TovaGlobal::setGiftCurIndex(c.giftsTaken);
        // Second 100 carries over to 12:01:40, so 100 s have passed; with a wait of 300, 200
        // remain.
        at(2026, 3, 14, 12, 0, 100);
        bool ready = true;
        int remaining = 0;
        TovaGlobal::getGiftState(ready, remaining);
        EXPECT_FALSE(ready);
        EXPECT_EQ(remaining, c.wait - 100);
    }

    at(2026, 1, 31, 23, 59, 0);
    TovaGlobal::getGift();
    TovaGlobal::setGiftCurIndex(3);
    at(2026, 2, 1, 0, 1, 0);  // two minutes later, on a clock that started again
    bool ready = false;
    int remaining = 0;
    // 120 s really passed, yet the result is zero or less, and the gift is ready although its wait
    // would be 43200 s. Callers cannot take the returned number for elapsed time across a change
    // of month.
    EXPECT_LE(TovaGlobal::getGiftState(ready, remaining), 0);
    EXPECT_TRUE(ready);
}

TEST_F(TovaGlobalTest, RewardNoticesOnNewYearsEveAreForTheNextYear) {
    at(2025, 12, 31, 20, 15, 0);
    TovaGlobal::pushRewardNotification();
    const auto pushes = PlatformFake::instance().callsTo("PXDelayPush");
    ASSERT_EQ(pushes.size(), 2u);
    const std::string action = TovaLanguage::getInstance()->getStrByKey("rewardAction");
    const std::string body = TovaLanguage::getInstance()->getStrByKey("rewardBody");
    // The notices fall one and seven days ahead at the same time of day, so day, month and year
    // all have to carry over from 31 December.
    EXPECT_EQ(pushes[0].args, (std::vector<std::string>{action, body, "2026-01-01 20:15:00"}));
    EXPECT_EQ(pushes[1].args, (std::vector<std::string>{action, body, "2026-01-07 20:15:00"}));
    EXPECT_TRUE(h.logged("2026-01-01 20:15:00"));
    EXPECT_TRUE(h.logged("2026-01-07 20:15:00"));
    // Both sides of the comparisons above come from the same lookup, so a missing text would match
    // itself; this rules that out.
    EXPECT_EQ(action.find("find failure"), std::string::npos);
}

// 2038-01-19 03:14:07 UTC is the last second a 32-bit count of seconds holds.
TEST_F(TovaGlobalTest, GiftTimerAndNoticesCarryOnAfterJanuary2038) {
    at(2038, 1, 19, 3, 14, 0);
    TovaGlobal::getGift();
    // 03:14:00 plus 20 s is 03:14:20, which crosses the limit at 03:14:07 while the gift is
    // waiting.
    h.advanceTime(20);
    bool ready = true;
    int remaining = 0;
    EXPECT_EQ(TovaGlobal::getGiftState(ready, remaining), 20);
    EXPECT_FALSE(ready);
    EXPECT_EQ(remaining, 280);

    // Starts a day before the limit, so the moment of the call still fits in 32 bits while both
    // notice dates lie beyond it.
    at(2038, 1, 18, 20, 15, 0);
    TovaGlobal::pushRewardNotification();
    const auto pushes = PlatformFake::instance().callsTo("PXDelayPush");
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0].args.back(), "2038-01-19 20:15:00");
    EXPECT_EQ(pushes[1].args.back(), "2038-01-25 20:15:00");
}

TEST_F(TovaGlobalTest, SwitchingNoticesTellsThePlatform) {
    TovaGlobal::setOpenNotice(false);
    EXPECT_FALSE(TovaGlobal::hasOpenNotice());
    TovaGlobal::setOpenNotice(true);
    const auto calls = PlatformFake::instance().callsTo("PXSetDevicePushOnOff");
    // Switching off and on again gives one platform call each, in that order.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"false"});
    EXPECT_EQ(calls[1].args, std::vector<std::string>{"true"});
    EXPECT_TRUE(TovaGlobal::hasOpenNotice());
}

TEST_F(TovaGlobalTest, EveryDispatchSendsItsEventWithItsValue) {
    struct Case {
        // A plain function pointer: dispatchers without arguments fit directly, and those that
        // take one are wrapped in lambdas without captures, which convert to it.
        void (*send)();
        // Listeners are matched by this exact text, so a changed letter on either side would
        // silently cut the connection.
        const char* name;
        long value;
    };
    const Case cases[] = {
        {TovaGlobal::dispatchWillEnterForegroundEvent, "s_willEnterForegroundEvent", 0},
        {TovaGlobal::dispatchChangeRoleEvent, "s_changeRoleEvent", 0},
        {[] { TovaGlobal::dispatchReviveEvent(1); }, "s_reviveEnent", 1},
        {[] { TovaGlobal::dispatchOpenPXEvent(2); }, "s_openPXEvent", 2},
        {TovaGlobal::dispatchOpenPXShakeEvent, "s_openPXShakeEvent", 0},
        {TovaGlobal::dispatchOpenPXNearEvent, "s_openPXNearEvent", 0},
        {TovaGlobal::dispatchOpenRankPanelEvent, "s_openRankPanelEvent", 0},
        {TovaGlobal::dispatchOpenChallengePanelEvent, "openChallengePanelEvent", 0},
        {TovaGlobal::dispatchChallengeEvent, "challengeInvitationEven", 0},
        {[] { TovaGlobal::dispatchAddWaitReturnEvent("commitGameScore"); }, "showWaitLayerEvent", 0},
        {[] { TovaGlobal::dispatchAddHaveReturnEvent("commitGameScore"); }, "hideWaitLayerEvent", 0},
        {TovaGlobal::dispatchShowLoadingEvent, "s_showLoadingEvent", 0},
        {TovaGlobal::dispatchHideLoadingEvent, "s_hideLoadingEvent", 0},
    };
    auto& events = eng::Director::instance().eventDispatcher();
    std::vector<std::string> heard;
    std::vector<long> values;
    for (const Case& c : cases) {
        // All the listeners are in place before the first send, so an event that wrongly set off
        // another one would show up in the list as well.
        events.addCustomEventListener(c.name, [&](eng::EventCustom* e) {
            heard.push_back(e->getEventName());
            values.push_back(TovaGlobal::eventValue(e));
        });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        values.clear();
        c.send();
        // Exactly one entry: the right event, sent once, and no other from the table.
        EXPECT_EQ(heard, std::vector<std::string>{c.name});
        EXPECT_EQ(values, std::vector<long>{c.value});
    }
    // The argument of the two wait events goes to the log, with arrows for start and end, while
    // the event's own value stays 0.
    EXPECT_TRUE(h.logged("-->commitGameScore"));
    EXPECT_TRUE(h.logged("<--commitGameScore"));
    TovaGlobal::dispatchReviveEvent(0);
    EXPECT_EQ(values.back(), 0);
}

TEST_F(TovaGlobalTest, DiscountMovesOffAnObtainedRoleOrEndsWhenNoneIsLeft) {
    TovaGlobal::setHaveDiscount(true);
    TovaGlobal::setDiscountRoleIndex(9);
    TovaGlobal::refreshDiscountTask(10);  // another role: the offer stays
    EXPECT_EQ(TovaGlobal::getDiscountRoleIndex(), 9);

    // The role has to be obtained before the refresh, so that it no longer counts as one the offer
    // could move to.
    TovaRole::getRole(9);
    TovaGlobal::refreshDiscountTask(9);
    const std::vector<int> buyable = TovaRole::haveGoldPXCanBuyRole();
    const int moved = TovaGlobal::getDiscountRoleIndex();
    EXPECT_NE(moved, 9);
    // Which role comes next is not fixed, so only its presence among the buyable ones is checked.
    EXPECT_NE(std::find(buyable.begin(), buyable.end(), moved), buyable.end());
    EXPECT_TRUE(TovaGlobal::getHaveDiscount());

    for (int id : buyable) TovaRole::getRole(id);
    // Has to name the role now on offer, since a refresh for a different one changes nothing. With
    // no buyable role left, the offer ends and its index becomes -1.
    TovaGlobal::refreshDiscountTask(moved);
    EXPECT_FALSE(TovaGlobal::getHaveDiscount());
    EXPECT_EQ(TovaGlobal::getDiscountRoleIndex(), -1);

    TovaGlobal::setDiscountRoleIndex(-1);
    TovaGlobal::refreshDiscountTask(-1);  // negative offers are never refreshed
    EXPECT_EQ(TovaGlobal::getDiscountRoleIndex(), -1);
}

TEST_F(TovaGlobalTest, BuyingARoleLeavesTheGiftTimerAlone) {
    at(2026, 3, 14, 12, 0, 0);
    relaunch();
    TovaGlobal::getGift();
    TovaGlobal::getGift();  // two gifts taken: the next waits 1200 s
    // A bought role whose id equals the gift count: the count is not a role id and stays.
    TovaGlobal::refreshGift(2);
    EXPECT_EQ(TovaGlobal::getGiftCurIndex(), 2);
    at(2026, 3, 14, 12, 10, 0);
    bool ready = true;
    int remaining = 0;
    TovaGlobal::getGiftState(ready, remaining);
    EXPECT_FALSE(ready);
    // 1200 s less the ten minutes passed. Had the purchase raised the count to 3, the wait would
    // be 43200 s and 42600 would remain.
    EXPECT_EQ(remaining, 600);
}

TEST_F(TovaGlobalTest, DiscountTaskTimeCountsFromItsMark) {
    at(2026, 3, 14, 12, 0, 0);
    TovaGlobal::setDiscountTaskBeginOrFinishTime();
    h.advanceTime(90);
    // The result is the time since the mark in seconds, not a time left: it grows as the clock
    // moves on.
    EXPECT_EQ(TovaGlobal::getToDiscountTaskBeginOrFinishTime(), 90);
}

}  // namespace
