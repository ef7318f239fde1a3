// The result screen's gift corner: the gift role, the countdown, the automatic pop-up of a ready
// gift, the return to the foreground, and the panel it opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "offers/KRGiftPanel.h"
#include "screens/KRResultUI.h"
#include "tests/game/screens/MenuTestSupport.h"

namespace {

using menutest::MenuTest;

// The corner's state comes from TovaGlobal's gift timer and pop-up flag and from the owned roles
// in TovaRole, so a test sets these first and only then calls screen(), which reads them as the
// screen is built. The helpers then look at what the player would see, by the keys of the layout,
// not at the timer itself.
class GiftCornerTest : public MenuTest {
protected:
    void SetUp() override { KRGlobal::setGameScore(12); }
    KRResultUI* screen() { return show(KRResultUI::create()); }
    static std::string countdown(KRResultUI* s) {
        return s->getLabelByKey("giftTime0")->getString() + ":" + s->getLabelByKey("giftTime1")->getString() + ":" +
               s->getLabelByKey("giftTime2")->getString();
    }
    // True only when all five labels show; false already when one of them is hidden.
    static bool countdownShown(KRResultUI* s) {
        for (const char* key : {"giftTime0", "giftTime00", "giftTime", "giftTime1", "giftTime2"})
            if (!s->getLabelByKey(key)->isVisible()) return false;
        return true;
    }
    static bool readyShown(KRResultUI* s) { return s->getSpriteByKey("giftTimeUp")->isVisible(); }
    // A missing child and a child of another type both give null, so comparing with null covers
    // both.
    KRGiftPanel* panelOf(KRResultUI* s) { return dynamic_cast<KRGiftPanel*>(s->getChildByTag(KRResultUI::kGiftPanelTag)); }
    // Asks the catalogue at the moment of the call: a role that was collected in between is no
    // longer in the list.
    static bool buyable(int id) {
        const std::vector<int> ids = TovaRole::haveGoldPXCanBuyRole();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

// No gift was taken here, and that alone makes it ready.
TEST_F(GiftCornerTest, AReadyGiftPopsUpOnceAndLaterScreensOnlyShowItIsReady) {
    KRResultUI* first = screen();
    EXPECT_TRUE(readyShown(first));
    EXPECT_FALSE(countdownShown(first));
    KRGiftPanel* panel = panelOf(first);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getGiftRole(), first->getGiftRoleId());
    EXPECT_TRUE(buyable(first->getGiftRoleId()));
    EXPECT_EQ(panel->getResultUI(), first);
    EXPECT_FALSE(panel->isShowFinished());
    EXPECT_TRUE(first->isPopupShown());
    EXPECT_TRUE(TovaGlobal::getGiftHavePop());

    // The flag in TovaGlobal outlives the screen, and it is what keeps the second screen from
    // opening a panel. Neither `first` nor its panel is used after this.
    first->removeFromParent();
    KRResultUI* second = screen();
    EXPECT_EQ(panelOf(second), nullptr);
    EXPECT_TRUE(readyShown(second));
    EXPECT_FALSE(second->isPopupShown());
}

TEST_F(GiftCornerTest, APendingGiftCountsDownAndTurnsReady) {
    TovaGlobal::getGift();            // the next gift is 300 s away
    TovaGlobal::setGiftCurTime(298);  // of which 298 s have passed
    // Set to true beforehand, so that the false read below can only come from the screen resetting
    // it.
    TovaGlobal::setGiftHavePop(true);
    KRResultUI* s = screen();
    EXPECT_FALSE(TovaGlobal::getGiftHavePop()) << "a pending gift may pop up again once ready";
    EXPECT_TRUE(countdownShown(s));
    EXPECT_FALSE(readyShown(s));
    // 300 - 298 leaves 2 s; the frames run while showing the screen take a little off, and whole
    // seconds are cut down, not rounded: 1.97 reads 01.
    EXPECT_EQ(countdown(s), "00:00:01");
    EXPECT_EQ(panelOf(s), nullptr);
    // Just past the 2 s that were left, so the countdown crosses zero inside this step.
    harness.stepSeconds(2.1);
    EXPECT_TRUE(readyShown(s));
    EXPECT_FALSE(countdownShown(s));
    EXPECT_FALSE(s->isScheduled(KRResultUI::kGiftTickKey));
    EXPECT_EQ(panelOf(s), nullptr) << "only the corner turns";
}

TEST_F(GiftCornerTest, TheGiftButtonOpensThePanelWithTheCornersCountdown) {
    TovaGlobal::getGift();
    // One second must pass: a timer that has counted nothing reads as ready, and there would be no
    // countdown to compare.
    harness.advanceTime(1);
    KRResultUI* s = screen();
    answerSubmit(false, "", 0);  // the wait indicator lets go
    EXPECT_EQ(countdown(s), "00:04:58") << "299 s, less two frames";
    harness.stepSeconds(1.0);
    // 299 s less two frames is 298.97 and reads 04:58; 60 frames later 297.97 reads 04:57.
    EXPECT_EQ(countdown(s), "00:04:57");
    tapNode(s->getBtnByKey("giftBtn"));
    KRGiftPanel* panel = panelOf(s);
    ASSERT_NE(panel, nullptr);
    // The two count separately; 0.05 s allows them to be three frames of 1/60 s apart.
    EXPECT_NEAR(panel->getSecondsLeft(), s->getGiftTime(), 0.05f);
    EXPECT_EQ(panel->getResultUI(), s);
    EXPECT_EQ(panel->getLocalZOrder(), KRResultUI::kDialogZOrder);
}

TEST_F(GiftCornerTest, ATapOnTheGiftBoxBesideTheButtonOpensThePanelToo) {
    TovaGlobal::getGift();
    harness.advanceTime(1);
    KRResultUI* s = screen();
    answerSubmit(false, "", 0);
    harness.stepSeconds(0.5);  // the corner has slid in
    // Where the box is drawn, a little above its foot.
    const eng::Node* box = s->getArmatureByKey("giftArmature");
    ASSERT_NE(box, nullptr);
    // The position is in the parent's space while a tap is given in world coordinates, so the
    // parent converts it.
    harness.tap(box->getParent()->convertToWorldSpace(box->getPosition() + eng::Vec2(0.f, 30.f)));
    KRGiftPanel* panel = panelOf(s);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getResultUI(), s);
}

TEST_F(GiftCornerTest, BackInTheForegroundTheCornerAndThePanelReadTheTimerAgain) {
    TovaGlobal::getGift();
    harness.advanceTime(1);
    KRResultUI* s = screen();
    s->showGiftPanel();
    KRGiftPanel* panel = panelOf(s);
    ASSERT_NE(panel, nullptr);
    // The clock jumps without the frames that would count it down, so only the foreground event
    // can bring both to 300 - 1 - 100 = 199.
    harness.advanceTime(100);
    TovaGlobal::dispatchWillEnterForegroundEvent();
    EXPECT_FLOAT_EQ(s->getGiftTime(), 199.f);
    EXPECT_FLOAT_EQ(panel->getSecondsLeft(), 199.f);
    EXPECT_FALSE(readyShown(s));

    // Now 351 s have passed since the gift was taken, beyond its 300, so the same event turns both
    // to ready.
    harness.advanceTime(250);
    TovaGlobal::dispatchWillEnterForegroundEvent();
    EXPECT_TRUE(readyShown(s));
    EXPECT_TRUE(panel->getLayerByKey("timeUp")->isVisible());
    EXPECT_FALSE(panel->getLayerByKey("wait")->isVisible());
}

TEST_F(GiftCornerTest, CollectingReportsBackAndTheCornerStartsTheNextCountdown) {
    KRResultUI* s = screen();
    KRGiftPanel* panel = panelOf(s);
    ASSERT_NE(panel, nullptr);
    const int gift = panel->getGiftRole();
    harness.stepSeconds(0.3);
    tapNode(panel->getBtnByKey("timeUpBtn"));
    EXPECT_EQ(s->getRoleArmature()->getArmatureName(), "AE_Role" + std::to_string(gift)) << "the new role is on show";
    // Collecting restarted the timer; without this second it would read as ready again when the
    // panel closes.
    harness.advanceTime(1);
    tapNode(panel->getBtnByKey("finishBtn"));
    EXPECT_TRUE(countdownShown(s));
    EXPECT_EQ(countdown(s), "00:04:59");
    // The collected role is owned now, so the corner has to offer another one.
    EXPECT_NE(s->getGiftRoleId(), gift);
    EXPECT_TRUE(buyable(s->getGiftRoleId()));
}

TEST_F(GiftCornerTest, WithEveryGoldAndCreditRoleOwnedTheCornerIsHidden) {
    // By reference, so that the catalogue's own entries are marked and not copies. Roles of other
    // targets stay as they are: the gift is drawn from these two kinds only.
    for (RoleInfo& role : TovaRole::getRoles())
        if (role.target == RoleTarget::Gold || role.target == RoleTarget::PXCredits) role.owned = true;
    KRResultUI* s = screen();
    EXPECT_FALSE(s->getLayerByKey("giftLayer")->isVisible());
    EXPECT_EQ(panelOf(s), nullptr);
    EXPECT_FALSE(s->isPopupShown());
}

}  // namespace
