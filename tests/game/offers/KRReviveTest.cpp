// The revive dialog: balance and price, giving up, the video, and the three credit branches.
#include "offers/KRRevive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/KRTrace.h"
#include "app/ParamHelper.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefaults.h"
#include "engine/io/UserDefaultsFormat.h"
#include "offers/KRCreditGrants.h"
#include "offers/KRNullPXForGameScene.h"
#include "offers/KRPXLoginOrSignin.h"
#include "tests/game/offers/OfferDialogTestSupport.h"
#include "testing/FaultyStorage.h"
#include "testing/MessageBoxRecorder.h"

namespace {

using offertest::OfferDialogTest;

// The two helpers play the platform's side of a credit payment: signedInWith prepares the account
// before a dialog is created, and answerConsume delivers the reply once a tap on pxBtn4 has sent a
// request. The revive event's answers land in reviveAnswers, where 0 is a run given up and 1 a run
// revived.
class ReviveTest : public OfferDialogTest {
protected:
    void signedInWith(int credit) {
        PlatformFake::instance().setBool("PXIsAccountLoggin", true);
        PlatformFake::instance().setInt("PXGetCurrentCredit", credit);
    }
    void answerConsume(bool ok) {
        // The reply is matched to its request by id, so the most recent consume request is the one
        // answered. A failed assertion here returns from this helper only; the calling test
        // carries on.
        const int id = PlatformFake::instance().lastRequestId("PXAsyncConsumeCredit");
        ASSERT_GT(id, 0);
        KRIosAndroid::GetInstance()->PXAsyncConsumeCreditCallback(id, ok, "");
        harness.step();
    }
};

TEST_F(ReviveTest, APriceBeyondTheIntRangeShowsTheLargestInt) {
    // Both prices lie outside the int range of -2147483648 to 2147483647. Converting such a float
    // straight to int is undefined in C++, so the label has to come from a clamped value: 3e10
    // shows the upper limit and -3e10 the lower one.
    for (const auto& [price, shown] : {std::pair{3e10f, "2147483647"}, {-3e10f, "-2147483648"}}) {
        ParamHelper::getInstance()->setValueByKey("s_revivePX", price);
        KRRevive* dialog = open(KRRevive::create());
        EXPECT_EQ(dialog->getLabelByKey("px4")->getString(), shown);
        dialog->removeFromParent();
    }
}

TEST_F(ReviveTest, ShowsTheBalanceUpTo9999AndThePrice) {
    // 7 is shown as it is, 9999 is the largest balance shown unchanged, and 12345 is cut to 9999.
    for (int credit : {7, 9999, 12345}) {
        SCOPED_TRACE(credit);
        signedInWith(credit);
        KRRevive* dialog = open(KRRevive::create());
        EXPECT_EQ(dialog->getLabelByKey("PX")->getString(), std::to_string(std::min(credit, 9999)));
        // The price of 10 is what the credit tests below build on: 9 is one credit short and 10 is
        // just enough.
        EXPECT_EQ(dialog->getLabelByKey("px4")->getString(), "10");
        dialog->removeFromParent();
    }
}

TEST_F(ReviveTest, CloseGivesUpAndATapOutsideDoesNothing) {
    KRRevive* dialog = open(KRRevive::create());
    // The point lies near the screen's corner, away from the dialog's buttons. The 0.3 seconds
    // that follow are as long as closedAfterExit allows for an exit, so a dialog that had begun to
    // close would be gone by the check.
    harness.tap(eng::Vec2(5, 5));
    harness.stepSeconds(0.3);
    EXPECT_NE(dialog->getParent(), nullptr);
    EXPECT_TRUE(reviveAnswers.empty());
    tapButton(dialog, "closeBtn");
    EXPECT_EQ(reviveAnswers, (std::vector<int>{0}));
    EXPECT_TRUE(closedAfterExit(dialog));
}

TEST_F(ReviveTest, VideoPlaysWhenReadyOtherwiseAMessageBoxExplains) {
    mrtest::MessageBoxRecorder boxes;
    std::vector<std::string> traced;
    // The sink keeps a reference to the local vector, so it has to be taken out before the test
    // ends, or a later trace would write into a destroyed object.
    KRTrace::setSink([&traced](const std::string& event, const std::string& values) { traced.push_back(event + " " + values); });
    KRRevive* dialog = open(KRRevive::create());
    tapButton(dialog, "adBtn4");
    KRTrace::setSink(nullptr);
    EXPECT_EQ(calls("ADSVunglePlayVedio"), 0);
    EXPECT_EQ(calls("showMsgToast"), 0);
    TovaLanguage* texts = TovaLanguage::getInstance();
    using Box = mrtest::MessageBoxRecorder::Box;
    // The box carries the translated texts, while the trace below carries the bare keys, so the
    // trace reads the same in any language.
    EXPECT_EQ(boxes.shown(), (std::vector<Box>{{texts->getStrByKey("videoTitle"), texts->getStrByKey("videoContent")}}));
    EXPECT_TRUE(harness.logged("MessageBox: Notice: No video is ready yet. Please try again later."));
    EXPECT_EQ(traced, (std::vector<std::string>{"messagebox videoTitle videoContent"}));
    harness.stepSeconds(0.3);
    EXPECT_NE(dialog->getParent(), nullptr) << "the dialog stays";

    // The same dialog is used again after the message box: once the video is ready, the second tap
    // plays it and closes the dialog. No answer is recorded at that point, so closing must not be
    // taken for giving up.
    PlatformFake::instance().setBool("ADSIsVunleVedioReady", true);
    tapButton(dialog, "adBtn4");
    EXPECT_EQ(calls("ADSVunglePlayVedio"), 1);
    EXPECT_TRUE(reviveAnswers.empty()) << "the revive waits for the video's completion";
    EXPECT_TRUE(closedAfterExit(dialog));
}

TEST_F(ReviveTest, CreditsWithoutAnAccountAskToLogInToRevive) {
    KRRevive* dialog = open(KRRevive::create());
    tapButton(dialog, "pxBtn4");
    // The login is looked for among the screen's children, as a sibling of the revive dialog. Its
    // order of 99999 puts it above the 9999 that open() gives the dialog, which stays underneath.
    auto* login = childOf<KRPXLoginOrSignin>(screen);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->getType(), PXLoginToRevive);
    EXPECT_EQ(login->getLocalZOrder(), 99999);
    EXPECT_EQ(calls("PXAsyncConsumeCredit"), 0);
    harness.stepSeconds(0.3);
    EXPECT_NE(dialog->getParent(), nullptr);
}

TEST_F(ReviveTest, TooFewCreditsShowTheNotice) {
    // One credit below the price of 10, so the notice comes up and no payment request is sent.
    signedInWith(9);
    KRRevive* dialog = open(KRRevive::create());
    tapButton(dialog, "pxBtn4");
    auto* notice = childOf<KRNullPXForGameScene>(screen);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getLocalZOrder(), 9999);
    EXPECT_EQ(calls("PXAsyncConsumeCredit"), 0);
    harness.stepSeconds(0.3);
    EXPECT_NE(dialog->getParent(), nullptr);
}

TEST_F(ReviveTest, EnoughCreditsPayAndReviveBehindTheWaitLayer) {
    signedInWith(10);  // exactly the price
    KRRevive* dialog = open(KRRevive::create());
    // Clears what opening the dialog logged, so the check below can only match text written from
    // the tap on.
    harness.clearLog();
    tapButton(dialog, "pxBtn4");
    EXPECT_TRUE(harness.logged("-->ConsumeCredit"));
    const auto consume = PlatformFake::instance().callsTo("PXAsyncConsumeCredit");
    ASSERT_EQ(consume.size(), 1u);
    EXPECT_EQ(consume[0].args[1], "10");
    EXPECT_EQ(consume[0].args[2], "revive");
    // Sending the request is not enough to revive: the answer is recorded only after the platform
    // confirms the payment.
    EXPECT_TRUE(reviveAnswers.empty());
    answerConsume(true);
    EXPECT_TRUE(harness.logged("<--ConsumeCredit"));
    EXPECT_EQ(reviveAnswers, (std::vector<int>{1}));
    EXPECT_TRUE(closedAfterExit(dialog));
}

TEST_F(ReviveTest, FailedPaymentRemovesTheWaitAndKeepsTheDialog) {
    signedInWith(50);
    KRRevive* dialog = open(KRRevive::create());
    harness.clearLog();
    tapButton(dialog, "pxBtn4");
    answerConsume(false);
    EXPECT_TRUE(harness.logged("<--ConsumeCredit"));
    EXPECT_TRUE(reviveAnswers.empty());
    harness.stepSeconds(0.3);
    EXPECT_NE(dialog->getParent(), nullptr);
    // A refused payment is finished with, so this tap sends a second request. That differs from a
    // payment that timed out, where the next tap waits for the first request instead.
    tapButton(dialog, "pxBtn4");  // the player may try again
    EXPECT_EQ(calls("PXAsyncConsumeCredit"), 2);
}

// The platform took the credits after the dialog gave up waiting and the player gave up the run:
// the revive is kept, on disk, and the next credit revive spends it without paying again.
TEST_F(ReviveTest, APaymentAnsweredAfterTheTimeOutKeepsTheRevivePaidFor) {
    mrtest::FaultyStorage slowDisk;  // the writer has no time of its own: only a durable flush reaches the disk
    slowDisk.setSyncDelay(std::chrono::milliseconds(30));
    signedInWith(50);
    KRRevive* dialog = open(KRRevive::create());
    tapButton(dialog, "pxBtn4");
    // The id is kept because the answer is delivered by hand much later, after two waits have run
    // out and the dialog has gone.
    const int paid = PlatformFake::instance().lastRequestId("PXAsyncConsumeCredit");
    harness.stepSeconds(KRIosAndroid::requestTimeout() + 1.0);
    EXPECT_TRUE(reviveAnswers.empty());
    tapButton(dialog, "pxBtn4");  // tries again: waits for the first payment
    EXPECT_EQ(calls("PXAsyncConsumeCredit"), 1) << "not paid twice";
    // The second wait has to run out as well before the close button is tapped and the run given
    // up.
    harness.stepSeconds(KRIosAndroid::requestTimeout() + 1.0);
    tapButton(dialog, "closeBtn");
    ASSERT_TRUE(closedAfterExit(dialog));

    // No dialog is left to take this success. The payment must neither revive the abandoned run
    // nor be lost, so it is counted as one paid revive.
    KRIosAndroid::GetInstance()->PXAsyncConsumeCreditCallback(paid, true, "");
    harness.step();
    EXPECT_EQ(reviveAnswers, std::vector<int>{0}) << "a run given up is not revived";
    EXPECT_EQ(KRCreditGrants::paidRevives(), 1);
    // The file is read and parsed directly, since asking UserDefaults could return a value held in
    // memory that never reached the disk.
    std::map<std::string, std::string> onDisk;
    ASSERT_TRUE(eng::userdefaults::parse(
        eng::FileUtils::instance().getDataFromFile(harness.writablePath() + eng::UserDefaults::kFileName), onDisk));
    EXPECT_EQ(onDisk[KRCreditGrants::kPaidReviveKey], "1") << "flushed with the grant";

    KRRevive* next = open(KRRevive::create());  // the next run's revive offer
    tapButton(next, "pxBtn4");
    EXPECT_EQ(calls("PXAsyncConsumeCredit"), 1) << "spent without paying again";
    // The list covers both dialogs: 0 from the run given up and 1 from the revive just spent. The
    // count of paid revives drops back to 0, so the grant serves once.
    EXPECT_EQ(reviveAnswers, (std::vector<int>{0, 1}));
    EXPECT_EQ(KRCreditGrants::paidRevives(), 0);
    EXPECT_TRUE(closedAfterExit(next));
    eng::UserDefaults::instance().reload();  // nothing left under way before the storage goes
}

TEST_F(ReviveTest, APaymentAnsweredAfterTheTimeOutRevivesWhileTheDialogStillWaits) {
    signedInWith(50);
    KRRevive* dialog = open(KRRevive::create());
    tapButton(dialog, "pxBtn4");
    harness.stepSeconds(KRIosAndroid::requestTimeout() + 1.0);
    tapButton(dialog, "pxBtn4");
    answerConsume(true);  // the one request sent, answered late
    EXPECT_EQ(calls("PXAsyncConsumeCredit"), 1);
    EXPECT_EQ(reviveAnswers, std::vector<int>{1});
    // The waiting dialog uses the late payment at once, so nothing is stored for a later run. Were
    // the grant left at 1 here, one payment would buy two revives.
    EXPECT_EQ(KRCreditGrants::paidRevives(), 0);
    EXPECT_TRUE(closedAfterExit(dialog));
}

TEST_F(ReviveTest, NoButtonWorksOnceTheAnswerIsGiven) {
    signedInWith(50);
    KRRevive* dialog = open(KRRevive::create());
    tapButton(dialog, "closeBtn");
    // The dialog is still on the screen while it closes, so its buttons can still be hit; the
    // touches below fall within that time.
    ASSERT_TRUE(dialog->isClosing());
    harness.touchDown(centreOf(dialog, "pxBtn4"));
    harness.touchUp(centreOf(dialog, "pxBtn4"));
    tapButton(dialog, "closeBtn");
    EXPECT_EQ(calls("PXAsyncConsumeCredit"), 0) << "credits are never spent for a run already given up";
    // The second tap on the close button must not add another 0, as the listener records each
    // event it receives.
    EXPECT_EQ(reviveAnswers, (std::vector<int>{0}));
}

}  // namespace
