// Buying the discounted role with gold or credits, and the gold of a watched video.
#include <gtest/gtest.h>

#include "ads/KRADSHelper.h"
#include "events/KREventNames.h"
#include "offers/KRNullGold.h"
#include "offers/KRNullPX.h"
#include "tests/game/offers_card/PaperTipsTestSupport.h"

namespace {

using cardtest::kCreditRole;
using cardtest::kGoldRole;
using cardtest::PaperTipsTest;

// Buys the role of a reached discount by clicking the card, then checks what the purchase leaves
// behind: the balance, the ownership, the role-change event, the open waits and the saved offer.
// Gold is settled inside the click, while credits go out as a request whose answer comes back
// through the Java callback and takes effect after a frame step. A credit test therefore makes the
// card, sets the balance, clicks, answers the request by its id and steps. The last test stands
// apart: it feeds video messages to the ad helper and counts the gold.
class PaperTipsDiscountTest : public PaperTipsTest {
protected:
    // The discount card for `roleId`, reached a minute ago.
    KRPaperTips* discountFor(int roleId) {
        signIn();
        // Has to come before the card is made, because the card picks up the saved offer. Reached
        // 60 s ago, the discount has 120 of its 180 s left.
        saveTask(0, roleId, true, 0, 60);
        KRPaperTips* paper = card(10);
        EXPECT_EQ(paper->shownCard(), "discount");
        return paper;
    }
    int roleChanges() const { return changes; }
    // Counts the events sent after this call, so a test calls it before the click.
    void countRoleChanges() {
        eng::Director::instance().eventDispatcher().addCustomEventListener(TovaGlobal::s_changeRoleEvent,
                                                                           [this](eng::EventCustom*) { ++changes; });
    }
    // The offer is over for the process and its saved state is gone.
    void expectOfferClosed() {
        EXPECT_TRUE(KRPaperTips::processState().discountClosed);
        EXPECT_EQ(KRPaperTips::processState().currentTask, -1);
        EXPECT_FALSE(TovaGlobal::getHaveDiscount());
    }
    int changes = 0;
};

TEST_F(PaperTipsDiscountTest, TheCreditRoleShowsTheCreditIconAndBothPrices) {
    KRPaperTips* paper = discountFor(kCreditRole);
    EXPECT_EQ(label(paper, "discountOriginPrice"), "50");
    // A quarter of 50 is 12.5, cut to 12.
    EXPECT_EQ(label(paper, "discountCurPrice"), "12");
    EXPECT_EQ(clock(paper, "discountTime1", "discountTime2"), "02:00");
    const eng::SpriteFrame* credit = eng::SpriteFrameCache::instance().getSpriteFrameByName("PX.png");
    // Stops here if the frame is missing, since two null frames would compare equal below.
    ASSERT_NE(credit, nullptr);
    EXPECT_EQ(paper->getSpriteByKey("discountIcon")->getSpriteFrame(), credit);
}

TEST_F(PaperTipsDiscountTest, NotEnoughGoldOpensTheNotEnoughDialogAndTheCardStays) {
    KRPaperTips* paper = discountFor(kGoldRole);
    // Adding the difference brings the balance to exactly 11, one short of the price of 12.
    TovaGlobal::addGold(11 - TovaGlobal::getGold());
    paper->clickInPanel();
    EXPECT_EQ(childrenOf<KRNullGold>(paper).size(), 1u);
    EXPECT_EQ(TovaGlobal::getGold(), 11);
    EXPECT_FALSE(TovaRole::getRoleInfo(kGoldRole)->owned);
    EXPECT_EQ(paper->shownCard(), "discount");
    EXPECT_TRUE(TovaGlobal::getHaveDiscount());
}

TEST_F(PaperTipsDiscountTest, EnoughGoldBuysTheRoleAtAQuarterAndClosesTheOffer) {
    KRPaperTips* paper = discountFor(kGoldRole);
    countRoleChanges();
    TovaGlobal::addGold(30 - TovaGlobal::getGold());
    paper->clickInPanel();
    // 30 - 12 = 18: the discounted price is taken, not the full 50.
    EXPECT_EQ(TovaGlobal::getGold(), 18);
    EXPECT_TRUE(TovaRole::getRoleInfo(kGoldRole)->owned);
    EXPECT_EQ(roleChanges(), 1);
    expectOfferClosed();
    EXPECT_NE(paper->shownCard(), "discount");
    // 600 s is well past the two-minute wait for a new task, so it is the closed offer that keeps
    // the task card away.
    harness.advanceTime(600);
    paper->flush();
    EXPECT_NE(paper->shownCard(), "task");
}

TEST_F(PaperTipsDiscountTest, NotEnoughCreditsOpensTheNotEnoughDialogWithoutARequest) {
    KRPaperTips* paper = discountFor(kCreditRole);
    // One credit below the price of 12. The balance is checked before a request is made, so Java
    // must not see a call.
    fake().setInt("PXGetCurrentCredit", 11);
    paper->clickInPanel();
    EXPECT_EQ(childrenOf<KRNullPX>(paper).size(), 1u);
    EXPECT_EQ(calls("PXAsyncConsumeCredit"), 0);
    EXPECT_EQ(paper->shownCard(), "discount");
}

TEST_F(PaperTipsDiscountTest, AFailedCreditPurchaseOnlyEndsTheWait) {
    KRPaperTips* paper = discountFor(kCreditRole);
    countRoleChanges();
    // Exactly the price: 12 credits against 12 must count as enough.
    fake().setInt("PXGetCurrentCredit", 12);
    paper->clickInPanel();
    ASSERT_EQ(calls("PXAsyncConsumeCredit"), 1);
    // The request carries the discounted price as text and a purpose that ends in the role id, 48.
    const auto request = fake().callsTo("PXAsyncConsumeCredit").front();
    EXPECT_EQ(request.args[1], "12");
    EXPECT_EQ(request.args[2], "buyrole48");
    EXPECT_EQ(openWaits(KRPaperTips::kBuyWait), 1);

    java().PXAsyncConsumeCreditCallback(lastId("PXAsyncConsumeCredit"), false, "");
    harness.step();
    EXPECT_EQ(openWaits(KRPaperTips::kBuyWait), 0);
    EXPECT_FALSE(TovaRole::getRoleInfo(kCreditRole)->owned);
    EXPECT_EQ(roleChanges(), 0);
    EXPECT_EQ(paper->shownCard(), "discount");
    EXPECT_TRUE(TovaGlobal::getHaveDiscount());
}

TEST_F(PaperTipsDiscountTest, ASucceededCreditPurchaseGrantsTheRoleAndClosesTheOffer) {
    KRPaperTips* paper = discountFor(kCreditRole);
    countRoleChanges();
    fake().setInt("PXGetCurrentCredit", 40);
    paper->clickInPanel();
    java().PXAsyncConsumeCreditCallback(lastId("PXAsyncConsumeCredit"), true, "");
    harness.step();
    EXPECT_EQ(openWaits(KRPaperTips::kBuyWait), 0);
    EXPECT_TRUE(TovaRole::getRoleInfo(kCreditRole)->owned);
    EXPECT_EQ(roleChanges(), 1);
    expectOfferClosed();
}

TEST_F(PaperTipsDiscountTest, AnAnswerAfterTheCardLeftStillGrantsTheRole) {
    KRPaperTips* paper = discountFor(kCreditRole);
    fake().setInt("PXGetCurrentCredit", 40);
    paper->clickInPanel();
    // The card goes away while its request is still open. Granting the role and ending the wait
    // must therefore not depend on the card listening or being on the scene.
    paper->removeListenEvent();
    paper->removeFromParent();
    harness.step();
    java().PXAsyncConsumeCreditCallback(lastId("PXAsyncConsumeCredit"), true, "");
    harness.step();
    EXPECT_TRUE(TovaRole::getRoleInfo(kCreditRole)->owned);
    EXPECT_EQ(openWaits(KRPaperTips::kBuyWait), 0);
}

TEST_F(PaperTipsTest, EachCompletedVideoAddsTheRewardGoldOnce) {
    signIn(false);
    KRPaperTips* paper = card(0);
    TovaGlobal::setAdRewardGold(40);
    const int before = TovaGlobal::getGold();
    // Three of the five messages report a completed video, one from Admob and two from Vungle. The
    // received and ready messages pay nothing, so the gain is 3 * 40 = 120.
    for (const char* message : {kAdsCompletedAdmobVideo, kAdsReceiveAdmobVideo, kAdsCompletedVungleVideo,
                                kAdsReadyVungleVideo, kAdsCompletedVungleVideo})
        KRADSHelper::GetInstance()->adsEventBack(message);
    harness.step();
    EXPECT_EQ(TovaGlobal::getGold(), before + 3 * 40);

    // Once the card has stopped listening, a further completed video adds no gold.
    paper->removeListenEvent();
    KRADSHelper::GetInstance()->adsEventBack(kAdsCompletedAdmobVideo);
    harness.step();
    EXPECT_EQ(TovaGlobal::getGold(), before + 3 * 40);
}

}  // namespace
