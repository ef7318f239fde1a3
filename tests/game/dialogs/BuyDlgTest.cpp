// Buying a role with gold or credits: the price shown, the sale and its bookkeeping, the notices
// when the purse is short or nobody is signed in, the credit payment and its failures, and the
// wait indicator released whatever the answer.
#include "offers/KRBuyDlg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "app/TovaGlobal.h"
#include "offers/KRNullGold.h"
#include "offers/KRNullPX.h"
#include "offers/KRPXLoginOrSignin.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefaults.h"
#include "engine/io/UserDefaultsFormat.h"
#include "tests/game/dialogs/ScreenTestSupport.h"
#include "testing/FaultyStorage.h"

namespace {

using screentest::EventCounter;
using screentest::frame;

// Opens the dialog on an opener that records the messages it receives, and counts the role and
// wait events. Two roles cover both currencies: 9 costs 50 gold and 18 costs 10 credits.
class BuyDlgTest : public screentest::ScreenTest {
protected:
    BuyDlgTest() { screentest::registerRoles({9, 18}); }
    KRBuyDlg* open(int roleId) { return open(*TovaRole::getRoleInfo(roleId)); }
    // Takes the role by value of its data, not by id, so a test can pass a copy with another
    // price. The step afterwards lets the dialog run one frame before anything is tapped.
    KRBuyDlg* open(const RoleInfo& role) {
        dlg = KRBuyDlg::create(role);
        opener->addChild(dlg.get(), 9999);
        harness.step();
        return dlg.get();
    }
    // Calls the button handler directly instead of sending a touch, so a test can also press at
    // moments when the dialog should refuse it.
    void tapOk() { dlg->clickBtnEnd(dlg->getBtnByKey("okBtn")); }
    bool isOpen() const { return dlg->getParent() != nullptr; }
    // Messages the opener received from the dialog.
    std::vector<int> reports() const {
        // Messages from other children, such as an earlier dialog, are filtered out; dlg is
        // whichever dialog was opened last.
        std::vector<int> values;
        for (const auto& [child, value] : opener->messages)
            if (child == dlg.get()) values.push_back(value);
        return values;
    }

    eng::RefPtr<KRBuyDlg> dlg;  // held past its removal, to look at it
    // The counters live as long as the fixture, so their counts run over the whole test, across
    // several dialogs if it opens more than one.
    EventCounter roleChanged{TovaGlobal::s_changeRoleEvent};
    EventCounter waitShown{TovaGlobal::s_showWaitLayerEvent};
    EventCounter waitHidden{TovaGlobal::s_hideWaitLayerEvent};
};

TEST_F(BuyDlgTest, ShowsThePriceOfTheRolesCurrency) {
    open(9);
    EXPECT_FALSE(dlg->getLayerByKey("pxPanel")->isVisible());
    EXPECT_TRUE(dlg->getLayerByKey("goldPanel")->isVisible());
    EXPECT_EQ(dlg->getLabelByKey("goldNum")->getString(), "50");
    EXPECT_FLOAT_EQ(dlg->getLabelByKey("goldNum")->getPositionX(), 245 + 5) << "laid out at 245";
    // The layout's sprite only marks the place: it is hidden, and the role's armature stands at
    // its position.
    EXPECT_FALSE(dlg->getSpriteByKey("armature")->isVisible());
    ASSERT_NE(dlg->getRoleArmature(), nullptr);
    EXPECT_EQ(dlg->getRoleArmature()->getArmatureName(), "AE_Role9");
    EXPECT_EQ(dlg->getRoleArmature()->getPosition(), dlg->getSpriteByKey("armature")->getPosition());

    dlg->removeFromParent();
    open(18);
    EXPECT_TRUE(dlg->getLayerByKey("pxPanel")->isVisible());
    EXPECT_FALSE(dlg->getLayerByKey("goldPanel")->isVisible());
    EXPECT_EQ(dlg->getLabelByKey("pxNum")->getString(), "10");
    EXPECT_FLOAT_EQ(dlg->getLabelByKey("pxNum")->getScale(), 1.f);
}

TEST_F(BuyDlgTest, WidePricesAreScaledDownToSixtyFivePoints) {
    for (RoleTarget kind : {RoleTarget::PXCredits, RoleTarget::Gold}) {
        // A copy, so the new price applies to this dialog and not to the registered role.
        RoleInfo role = *TovaRole::getRoleInfo(kind == RoleTarget::Gold ? 9 : 18);
        role.price = 12345;
        open(role);
        eng::Label* price = dlg->getLabelByKey(kind == RoleTarget::Gold ? "goldNum" : "pxNum");
        const float width = price->getContentSize().width;
        // Without a label wider than 65 the scale check would prove nothing. A width of 100, for
        // instance, has to give a scale of 0.65.
        ASSERT_GT(width, 65.f);
        EXPECT_FLOAT_EQ(price->getScale(), 65.f / width);
        dlg->removeFromParent();
    }
}

TEST_F(BuyDlgTest, GoldEqualToThePriceBuysWithAllTheBookkeeping) {
    TovaGlobal::addGold(50);
    // A discount offer for this very role moves to another one.
    TovaGlobal::setHaveDiscount(true);
    TovaGlobal::setDiscountRoleIndex(9);
    open(9);
    tapOk();
    // The purse holds exactly the price, so 50 - 50 = 0 is still a valid sale.
    EXPECT_EQ(TovaGlobal::getGold(), 0);
    EXPECT_TRUE(TovaRole::getRoleInfo(9)->owned);
    EXPECT_EQ(TovaRole::getCurIndex(), 9);
    EXPECT_NE(TovaGlobal::getDiscountRoleIndex(), 9);
    EXPECT_EQ(reports(), std::vector<int>{9});
    EXPECT_EQ(roleChanged.count, 1);
    // Closing is flagged at once, but the dialog leaves its parent only after the closing
    // animation, hence the time stepped before the next check.
    EXPECT_TRUE(dlg->isClosing());
    harness.stepSeconds(0.3);
    EXPECT_FALSE(isOpen());
}

TEST_F(BuyDlgTest, TooLittleGoldOpensTheNoticeAndBuysNothing) {
    TovaGlobal::addGold(49);
    open(9);
    tapOk();
    EXPECT_EQ(TovaGlobal::getGold(), 49);
    EXPECT_FALSE(TovaRole::getRoleInfo(9)->owned);
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(roleChanged.count, 0);
    // The notice is looked for on the opener, not on the dialog, so it outlasts the dialog that is
    // closing.
    auto notices = openedOn<KRNullGold>(opener);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->getLocalZOrder(), 9999);
    EXPECT_TRUE(dlg->isClosing());
}

TEST_F(BuyDlgTest, APriceThePurseCannotPayIsShownAsSuch) {
    const eng::Color3B plain = eng::Color3B::white();
    // Each row sets a purse and says whether the price counts as payable. The guest row counts as
    // payable even with 0 credits, since the purchase leads to the login first.
    struct Row {
        const char* what;
        int role, gold, credits;
        bool signedIn, affordable;
    } rows[] = {
        {"gold equal to the price", 9, 50, 0, false, true},
        {"one gold short", 9, 49, 0, false, false},
        {"credits equal to the price", 18, 0, 10, true, true},
        {"credits far below the price", 18, 0, 1, true, false},
        {"a guest, whose balance is not known", 18, 0, 0, false, true},
    };
    for (const Row& row : rows) {
        // addGold adds to the balance, so the difference is passed to reach the row's amount:
        // going from 50 to 49 adds -1.
        TovaGlobal::addGold(row.gold - TovaGlobal::getGold());
        signIn(row.signedIn);
        fake().setInt("PXGetCurrentCredit", row.credits);
        open(row.role);
        const eng::Color3B button = dlg->getBtnByKey("okBtn")->getColor();
        const eng::Color3B price = dlg->getLabelByKey(row.role == 9 ? "goldNum" : "pxNum")->getColor();
        EXPECT_EQ(dlg->canAfford(), row.affordable) << row.what;
        // Checked both ways: the button keeps its plain white when the price can be paid and must
        // be tinted when it cannot.
        EXPECT_EQ(button == plain, row.affordable) << row.what;
        EXPECT_EQ(price == eng::Color3B(150, 72, 0), row.affordable) << row.what << ": the layout's colour or red";
        dlg->removeFromParent();
    }
}

TEST_F(BuyDlgTest, ASecondTapWhileClosingIsIgnored) {
    TovaGlobal::addGold(100);
    open(9);
    tapOk();
    // Drops the sounds of the first tap, so that the check for no effects below sees just those of
    // the later presses.
    harness.audio().clear();
    dlg->clickBtn(eng::TouchPhase::Began, dlg->getBtnByKey("okBtn"));
    tapOk();
    dlg->clickBtnEnd(dlg->getBtnByKey("closeBtn"));
    // 100 - 50 = 50; a second payment would have left 0.
    EXPECT_EQ(TovaGlobal::getGold(), 50) << "paid once";
    EXPECT_EQ(reports().size(), 1u);
    EXPECT_TRUE(effects().empty()) << "no press while closing";
    harness.stepSeconds(0.3);
    EXPECT_FALSE(isOpen());
}

TEST_F(BuyDlgTest, CreditsAskAGuestToLogInFirst) {
    signIn(false);
    open(18);
    tapOk();
    auto logins = openedOn<KRPXLoginOrSignin>(opener);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]->getType(), 0);
    // No payment request and no wait indicator: the login check comes before both.
    EXPECT_EQ(fake().countOf("PXAsyncConsumeCredit"), 0u);
    EXPECT_EQ(waitShown.count, 0);
    EXPECT_TRUE(dlg->isClosing());
}

TEST_F(BuyDlgTest, TooFewCreditsOpenTheNotEnoughNotice) {
    signIn(true);
    // One credit below the price of 10, so the check on the balance has to stop the purchase
    // before a request goes out.
    fake().setInt("PXGetCurrentCredit", 9);
    open(18);
    tapOk();
    auto notices = openedOn<KRNullPX>(opener);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->getSpriteByKey("content")->getSpriteFrame(), frame("NotEnoughPX.png"));
    EXPECT_EQ(fake().countOf("PXAsyncConsumeCredit"), 0u);
    EXPECT_EQ(waitShown.count, 0);
    EXPECT_FALSE(TovaRole::getRoleInfo(18)->owned);
}

TEST_F(BuyDlgTest, PaidCreditsGrantTheRoleOnceTheAnswerComes) {
    signIn(true);
    fake().setInt("PXGetCurrentCredit", 10);
    open(18);
    tapOk();
    ASSERT_EQ(fake().countOf("PXAsyncConsumeCredit"), 1u);
    // The request carries its own id, the price and the text "buyrole" followed by the role's id.
    EXPECT_EQ(fake().callsTo("PXAsyncConsumeCredit")[0].args,
              (std::vector<std::string>{std::to_string(fake().lastRequestId("PXAsyncConsumeCredit")), "10", "buyrole18"}));
    EXPECT_EQ(waitShown.count, 1);
    EXPECT_TRUE(harness.logged("-->buy role"));

    // Waiting: taps neither pay again nor close.
    tapOk();
    // While the answer is pending, the close button and a tap outside are refused as well, because
    // the dialog still has to receive the result.
    dlg->clickBtnEnd(dlg->getBtnByKey("closeBtn"));
    dlg->clickOutPanel();
    harness.step(30);
    EXPECT_EQ(fake().countOf("PXAsyncConsumeCredit"), 1u);
    EXPECT_TRUE(isOpen());
    EXPECT_FALSE(TovaRole::getRoleInfo(18)->owned);

    // The role, the message to the opener and the role event all come with the answer; up to here
    // the role was not owned.
    answerPayment(true);
    EXPECT_TRUE(TovaRole::getRoleInfo(18)->owned);
    EXPECT_EQ(TovaRole::getCurIndex(), 18);
    EXPECT_EQ(reports(), std::vector<int>{18});
    EXPECT_EQ(roleChanged.count, 1);
    EXPECT_EQ(waitHidden.count, 1);
    EXPECT_TRUE(harness.logged("<--buy role"));
    harness.stepSeconds(0.3);
    EXPECT_FALSE(isOpen());
}

TEST_F(BuyDlgTest, FailedPaymentClosesWithoutTheRoleAndReleasesTheWait) {
    signIn(true);
    // 50 credits easily cover the price of 10, so the refused answer is the sole reason for the
    // failure.
    fake().setInt("PXGetCurrentCredit", 50);
    open(18);
    tapOk();
    answerPayment(false);
    EXPECT_FALSE(TovaRole::getRoleInfo(18)->owned);
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(roleChanged.count, 0);
    EXPECT_EQ(waitShown.count, 1);
    // The wait indicator has to be hidden as often as it was shown, on failure too, or it would
    // stay over the screen.
    EXPECT_EQ(waitHidden.count, 1);
    harness.stepSeconds(0.3);
    EXPECT_FALSE(isOpen());
}

TEST_F(BuyDlgTest, AnswerAfterTheScreenWentAwayStillGrantsThePaidRole) {
    signIn(true);
    fake().setInt("PXGetCurrentCredit", 50);
    open(18);
    tapOk();
    opener->removeFromParent();  // the opening screen is replaced meanwhile
    // Gives up the test's own reference, so the dialog can no longer live on because of the
    // fixture.
    dlg.reset();
    harness.step(2);
    // Counted while the payment is still pending. After the answer more than five objects must
    // have gone, which shows that the waiting request does not keep the dialog alive for good.
    const int64_t waiting = eng::Ref::liveCount();
    answerPayment(true);
    EXPECT_TRUE(TovaRole::getRoleInfo(18)->owned) << "the credits were spent";
    EXPECT_EQ(waitHidden.count, 1);
    harness.step(30);
    EXPECT_LT(eng::Ref::liveCount(), waiting - 5) << "the dialog is gone with the answer";
}

// The platform took the credits after the dialog gave up waiting: the role is granted and on
// disk all the same, the dialog that closed hears nothing, and buying it again meanwhile does not
// pay twice but waits for that answer.
TEST_F(BuyDlgTest, ACreditPaymentAnsweredAfterTheTimeOutStillGrantsTheRoleOnce) {
    mrtest::FaultyStorage slowDisk;
    slowDisk.setSyncDelay(std::chrono::milliseconds(30));
    signIn(true);
    fake().setInt("PXGetCurrentCredit", 50);
    // The next open replaces dlg, so the first dialog needs its own reference to be examined
    // later.
    eng::RefPtr<KRBuyDlg> first = open(18);
    tapOk();
    // The id is kept because the answer arrives much later and has to name this request.
    const int paid = fake().lastRequestId("PXAsyncConsumeCredit");
    // One second beyond the time-out, so the dialog has hidden the wait indicator and finished
    // closing, while the payment itself remains unanswered.
    harness.stepSeconds(KRIosAndroid::requestTimeout() + 1.0);
    EXPECT_EQ(waitHidden.count, 1);
    EXPECT_FALSE(TovaRole::getRoleInfo(18)->owned);
    EXPECT_EQ(first->getParent(), nullptr) << "the dialog gave up";

    open(18);
    tapOk();  // the player tries again while the first payment is pending
    // The second dialog joins the pending payment: it waits as if it had paid, but the number of
    // requests stays at one.
    EXPECT_EQ(fake().countOf("PXAsyncConsumeCredit"), 1u) << "not paid twice";
    EXPECT_TRUE(dlg->isAwaitingPayment());

    // Answers the first request by its id, after its dialog has gone; the one answer has to serve
    // the second dialog.
    KRAndroidCpp::toIns()->PXAsyncConsumeCreditCallback(paid, true, "");
    harness.step();
    EXPECT_TRUE(TovaRole::getRoleInfo(18)->owned);
    std::map<std::string, std::string> onDisk;
    ASSERT_TRUE(eng::userdefaults::parse(
        eng::FileUtils::instance().getDataFromFile(harness.writablePath() + eng::UserDefaults::kFileName), onDisk));
    EXPECT_EQ(onDisk[TovaRole::kCurIndexKey], "18");
    int toFirst = 0;
    // Adds 1 for each message whose sender is the first dialog, as reports() looks only at the
    // current one.
    for (const auto& [child, value] : opener->messages) toFirst += child == first.get();
    EXPECT_EQ(toFirst, 0) << "the dialog that gave up is told nothing";
    EXPECT_EQ(reports(), std::vector<int>{18}) << "the waiting one is told of the sale";
    // One hide came from the time-out of the first dialog, the other from the answer to the
    // second.
    EXPECT_EQ(waitHidden.count, 2);
    eng::UserDefaults::instance().reload();  // nothing left under way before the storage goes
}

TEST_F(BuyDlgTest, ARolePaidWithCreditsIsOnDiskOnceTheAnswerIsHandled) {
    mrtest::FaultyStorage slowDisk;
    // With syncs delayed by 30 ms, a save that was merely queued would probably not be in the file
    // when it is read below, so the test depends on the answer's handling waiting for the write.
    slowDisk.setSyncDelay(std::chrono::milliseconds(30));
    signIn(true);
    fake().setInt("PXGetCurrentCredit", 10);
    open(18);
    tapOk();
    answerPayment(true);
    // Read at once, as a process killed now would leave it: the writer has had no time of its own.
    std::map<std::string, std::string> onDisk;
    ASSERT_TRUE(eng::userdefaults::parse(
        eng::FileUtils::instance().getDataFromFile(harness.writablePath() + eng::UserDefaults::kFileName), onDisk));
    // The file is parsed directly instead of asking UserDefaults, whose values in memory would not
    // show whether the write had reached the disk.
    EXPECT_EQ(onDisk[TovaRole::kCurIndexKey], "18");
    eng::UserDefaults::instance().reload();  // nothing left under way before the storage goes
}

}  // namespace
