/*
 * Drives the challenge dialogs (invitation, acceptance, waiting and result) against a fake
 * platform. A test opens a dialog on the fixture's screen, clicks it and looks at the request the
 * fake recorded. It then plays the platform's answer through java() with that request's id and
 * steps the harness so that the answer takes effect. Outcomes are read from the dialog, from the
 * messages the screen received and from the challenge state in TovaGlobal. That state is shared,
 * so tests that depend on its starting value set it first.
 */
#include <filesystem>

#include "app/KRTextHelpers.h"
#include "engine/io/FileUtils.h"
#include "app/ParamHelper.h"
#include "offers/KRNullPX.h"
#include "social/KRChallengeAccept.h"
#include "social/KRChallengeResult.h"
#include "social/KRChallengeWait.h"
#include "social/KRChanllengeInvitation.h"
#include "tests/game/social_challenge/ChallengeTestSupport.h"
#include "ui/TovaLanguage.h"

namespace challengetest {
namespace {

// The stake the invitation offers. Expected texts such as "30" below are this number.
constexpr int kStake = 30;

class ChallengeDialogsTest : public ChallengeTest {
protected:
    // Signs in and sets the offered stake before any dialog is created. A test that needs another
    // stake changes the parameter before it opens the invitation.
    ChallengeDialogsTest() {
        signIn();
        ParamHelper::getInstance()->setValueByKey("s_invitationPX", float(kStake));
    }
    // The uid and the name come back in the checks: "55" has to appear among the arguments of the
    // invitation request.
    KRChanllengeInvitation* openInvitation() {
        RankUserInfo target;
        target.uid = 55;
        target.name = "rival";
        return open(KRChanllengeInvitation::create(target));
    }
    static std::string text(const char* key) { return TovaLanguage::getInstance()->getStrByKey(key); }
};

// ---- Invitation ----

TEST_F(ChallengeDialogsTest, InvitationStartsWithoutStakeAndShowsTheOfferedStake) {
    KRChanllengeInvitation* dlg = openInvitation();
    EXPECT_TRUE(shown(dlg->getSpriteByKey("nullPXSelect")));
    EXPECT_FALSE(shown(dlg->getSpriteByKey("PXSelect")));
    // The label shows what could be staked, while chosenStake() is what will be. They differ until
    // the stake is clicked, and a click on the other button brings the choice back to 0.
    EXPECT_EQ(dlg->getLabelByKey("pxNum")->getString(), "30");
    EXPECT_FALSE(shown(dlg->getLabelByKey("manifesto")));
    ASSERT_NE(dlg->getInputBox(), nullptr);
    EXPECT_EQ(dlg->getInputBox()->getPlaceHolder(), text("manifestoLanguage"));
    EXPECT_EQ(dlg->chosenStake(), 0);
    dlg->clickPXBtn();
    EXPECT_EQ(dlg->chosenStake(), kStake);
    EXPECT_FALSE(shown(dlg->getSpriteByKey("nullPXSelect")));
    dlg->clickNullPXBtn();
    EXPECT_EQ(dlg->chosenStake(), 0);
}

TEST_F(ChallengeDialogsTest, AStakeBeyondTheIntRangeShowsTheLargestInt) {
    // 3e10 does not fit into an int, whose largest value is 2147483647. The shown stake must stop
    // at that limit, as converting such a float directly is undefined.
    ParamHelper::getInstance()->setValueByKey("s_invitationPX", 3e10f);
    EXPECT_EQ(openInvitation()->getLabelByKey("pxNum")->getString(), "2147483647");
}

// Only a balance below the stake stops the invitation.
TEST_F(ChallengeDialogsTest, InvitationChecksTheBalanceAgainstTheChosenStake) {
    struct Case {
        int balance;
        bool sent;
    };
    // The two balances lie on either side of the limit: 30 for a stake of 30 is enough, 29 is not.
    for (const Case c : {Case{kStake, true}, Case{kStake - 1, false}}) {
        SCOPED_TRACE(c.balance);
        // Drops the calls of the previous case, so that the counts below are for this one alone.
        // The sign-in is repeated after it.
        fake().reset();
        signIn();
        fake().setInt("PXGetCurrentCredit", c.balance);
        KRChanllengeInvitation* dlg = openInvitation();
        dlg->clickPXBtn();
        dlg->clickChallengeBtn();
        harness.step(10);
        const auto calls = fake().callsTo("PXAsyncIntiveChallenge");
        EXPECT_EQ(calls.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(calls[0].args.at(1), "55");
            EXPECT_EQ(calls[0].args.at(3), "30");
        }
        // Exactly one of the two happens: either the request is sent or the dialog about missing
        // credits opens.
        EXPECT_EQ(harness.find<KRNullPX>(screen) != nullptr, !c.sent);
        // Clears the dialogs away, as find() would otherwise come upon those of the previous case.
        screen->removeAllChildren();
        harness.step();
    }
}

TEST_F(ChallengeDialogsTest, ASuccessfulInvitationRecordsTheChallengeAndStartsTheRun) {
    // Counts the event that starts a challenge run. It has to exist before the answer arrives.
    EventCounter runs(TovaGlobal::s_challengeEvent);
    KRChanllengeInvitation* dlg = openInvitation();
    dlg->getInputBox()->setText("beat me");
    dlg->clickChallengeBtn();
    EXPECT_TRUE(harness.logged("-->InviteChallenge"));
    EXPECT_EQ(fake().callsTo("PXAsyncIntiveChallenge").at(0).args.at(2), "beat me");
    // The answer is matched to its request by id. The challenge id 77 comes from the answer's
    // JSON, so it can only be in TovaGlobal once the answer was read.
    java().PXAsyncInviteChallengeCallback(fake().lastRequestId("PXAsyncIntiveChallenge"), true,
                                          "{\"challengeId\":77,\"credit\":5,\"remainingTime\":60}");
    harness.step();
    EXPECT_TRUE(harness.logged("<--InviteChallenge"));
    EXPECT_EQ(TovaGlobal::getChallengeId(), 77);
    EXPECT_TRUE(TovaGlobal::isInChallenge());
    EXPECT_EQ(runs.count, 1);
}

TEST_F(ChallengeDialogsTest, AFailedInvitationOnlyRemovesTheWaitLayer) {
    // Earlier tests may have left a challenge behind, which would make the checks below
    // meaningless.
    TovaGlobal::setChallengeId(0);
    TovaGlobal::setInChallenge(false);
    EventCounter runs(TovaGlobal::s_challengeEvent);
    KRChanllengeInvitation* dlg = openInvitation();
    dlg->clickChallengeBtn();
    java().PXAsyncInviteChallengeCallback(fake().lastRequestId("PXAsyncIntiveChallenge"), false, "");
    harness.step();
    EXPECT_TRUE(harness.logged("<--InviteChallenge"));
    EXPECT_FALSE(TovaGlobal::isInChallenge());
    EXPECT_EQ(runs.count, 0);
    // The dialog is still on the screen, so the player can try again after the failure.
    EXPECT_NE(dlg->getParent(), nullptr);
}

// A stake taken after the dialog gave up waiting: the challenge is still set up for the next
// run, the dialog is not told, and a second tap meanwhile does not stake again.
TEST_F(ChallengeDialogsTest, AnInvitationAnsweredAfterTheTimeOutStillSetsUpTheChallenge) {
    TovaGlobal::setChallengeId(0);
    TovaGlobal::setInChallenge(false);
    EventCounter runs(TovaGlobal::s_challengeEvent);
    fake().setInt("PXGetCurrentCredit", 50);
    KRChanllengeInvitation* dlg = openInvitation();
    dlg->clickPXBtn();
    dlg->clickChallengeBtn();
    // Keeps the id of the staked request, because the answer to it is only played at the end,
    // after the dialog has closed.
    const int staked = fake().lastRequestId("PXAsyncIntiveChallenge");
    // One second past the limit, so the wait has ended without an answer. The request itself is
    // still open, and this is why the second click must not send another.
    harness.stepSeconds(KRIosAndroid::requestTimeout() + 1.0);
    EXPECT_TRUE(harness.logged("<--InviteChallenge"));
    dlg->clickChallengeBtn();
    EXPECT_EQ(fake().countOf("PXAsyncIntiveChallenge"), 1u) << "the stake is not sent twice";
    harness.stepSeconds(KRIosAndroid::requestTimeout() + 1.0);
    dlg->clickCloseBtn();
    harness.stepSeconds(0.5);

    // The late answer still counts, since the stake was taken: the challenge is recorded for the
    // next run, but the event that would start one at once is not sent.
    java().PXAsyncInviteChallengeCallback(staked, true, "{\"challengeId\":91,\"credit\":5,\"remainingTime\":60}");
    harness.step();
    EXPECT_EQ(TovaGlobal::getChallengeId(), 91);
    EXPECT_TRUE(TovaGlobal::isInChallenge());
    EXPECT_EQ(runs.count, 0) << "no run starts under the player's hands";
}

TEST_F(ChallengeDialogsTest, ALongManifestoIsCutToFitAfterReturn) {
    KRChanllengeInvitation* dlg = openInvitation();
    eng::EditBox* box = dlg->getInputBox();
    box->beginEditing();
    // The hint disappears while the player types. It returns at the end of this test, when editing
    // finishes with an empty box.
    EXPECT_EQ(box->getPlaceHolder(), "");
    const std::string sentence = "You will never reach my score, not today and not in a hundred years of trying";
    box->insertText(sentence);
    box->pressReturn();
    EXPECT_EQ(box->getText(), sentence);  // fitted on the next frame
    harness.step(2);
    // The expected text comes from the same helper with size 22 and width 275, and the next check
    // makes sure that the sentence really was too long.
    EXPECT_EQ(box->getText(), getLimitedLabel(sentence, 22, 275));
    EXPECT_NE(box->getText(), sentence);

    box->setText("");
    box->beginEditing();
    box->pressReturn();
    EXPECT_EQ(box->getPlaceHolder(), text("manifestoLanguage"));
}

// ---- Acceptance ----

TEST_F(ChallengeDialogsTest, AcceptAtCountdownZeroOnlyCloses) {
    // The fifth value of the record is the time left, here 0, so the dialog has already timed out
    // when the button is clicked.
    KRChallengeAccept* dlg = open(KRChallengeAccept::create(recordInfo({3, 0, false, 10, 0})));
    harness.stepSeconds(1.05);
    EXPECT_EQ(dlg->getLabelByKey("time")->getString(), text("timeout"));
    dlg->clickBtnEnd(dlg->getBtnByKey("acceptBtn"));
    harness.step();
    EXPECT_EQ(fake().countOf("PXAsyncAcceptChallenge"), 0u);
    // The click sends no request. The screen only gets the message -1, which a dialog sends when
    // it closes.
    ASSERT_EQ(screen->messages.size(), 1u);
    EXPECT_EQ(screen->messages[0].second, -1);
}

TEST_F(ChallengeDialogsTest, AcceptWithStakeZeroAndBalanceZeroIsSentAndRecordsTheChallenge) {
    EventCounter runs(TovaGlobal::s_challengeEvent);
    fake().setInt("PXGetCurrentCredit", 0);
    // A stake of 0 with a balance of 0 is the edge of the check: 0 is not below 0, so the
    // acceptance goes out. The last value, 345, is the opponent's score and becomes the target of
    // the run.
    Record r{12, 0, false, 0, 100, 10, 345};
    KRChallengeAccept* dlg = open(KRChallengeAccept::create(recordInfo(r)));
    EXPECT_EQ(dlg->getLabelByKey("score")->getString(), "345");
    EXPECT_EQ(dlg->getLabelByKey("manifesto")->getString(), text("manifestoLanguage"));
    dlg->clickBtnEnd(dlg->getBtnByKey("acceptBtn"));
    ASSERT_EQ(fake().countOf("PXAsyncAcceptChallenge"), 1u);
    EXPECT_TRUE(harness.logged("-->AcceptChallenge"));
    java().PXAsyncAcceptChallengeCallback(fake().lastRequestId("PXAsyncAcceptChallenge"), true,
                                          "{\"credit\":0,\"remainingTime\":50}");
    harness.step();
    EXPECT_TRUE(harness.logged("<--AcceptChallenge"));
    EXPECT_EQ(TovaGlobal::getChallengeId(), 12);
    EXPECT_TRUE(TovaGlobal::isInChallenge());
    EXPECT_TRUE(TovaGlobal::isAcceptedChallenge());
    EXPECT_EQ(TovaGlobal::getTargetScore(), 345);
    EXPECT_EQ(runs.count, 1);
}

TEST_F(ChallengeDialogsTest, AnAcceptanceAnsweredAfterTheTimeOutStillSetsUpTheChallenge) {
    TovaGlobal::setChallengeId(0);
    TovaGlobal::setInChallenge(false);
    TovaGlobal::setAcceptedChallenge(false);
    EventCounter runs(TovaGlobal::s_challengeEvent);
    fake().setInt("PXGetCurrentCredit", 50);
    // The balance of 50 covers the stake of 20, so what happens below comes from the time-out
    // alone and not from missing credits.
    KRChallengeAccept* dlg = open(KRChallengeAccept::create(recordInfo({14, 0, false, 20, 100, 10, 222})));
    dlg->clickBtnEnd(dlg->getBtnByKey("acceptBtn"));
    const int accepted = fake().lastRequestId("PXAsyncAcceptChallenge");
    harness.stepSeconds(KRIosAndroid::requestTimeout() + 1.0);
    EXPECT_TRUE(harness.logged("<--AcceptChallenge"));
    dlg->clickBtnEnd(dlg->getBtnByKey("acceptBtn"));
    // The first request has no answer yet, so the second click must not send the stake again.
    EXPECT_EQ(fake().countOf("PXAsyncAcceptChallenge"), 1u) << "the stake is not sent twice";
    harness.stepSeconds(KRIosAndroid::requestTimeout() + 1.0);
    dlg->clickBtnEnd(dlg->getBtnByKey("closeBtn"));
    harness.stepSeconds(0.5);

    java().PXAsyncAcceptChallengeCallback(accepted, true, "{\"credit\":20,\"remainingTime\":50}");
    harness.step();
    EXPECT_EQ(TovaGlobal::getChallengeId(), 14);
    EXPECT_TRUE(TovaGlobal::isInChallenge());
    EXPECT_TRUE(TovaGlobal::isAcceptedChallenge());
    // The target 222 comes from the record the dialog was opened with, as the answer carries only
    // the credit and the remaining time. It must therefore still be known after the dialog has
    // closed.
    EXPECT_EQ(TovaGlobal::getTargetScore(), 222);
    EXPECT_EQ(runs.count, 0) << "no run starts under the player's hands";
}

TEST_F(ChallengeDialogsTest, AcceptShortOfCreditsForTheStakeOpensTheNotEnoughCreditsDialog) {
    // One credit short of the stake of 5. No request may go out, and the dialog about missing
    // credits opens in its place.
    fake().setInt("PXGetCurrentCredit", 4);
    KRChallengeAccept* dlg = open(KRChallengeAccept::create(recordInfo({3, 0, false, 5})));
    dlg->clickBtnEnd(dlg->getBtnByKey("acceptBtn"));
    harness.step(10);
    EXPECT_EQ(fake().countOf("PXAsyncAcceptChallenge"), 0u);
    EXPECT_NE(harness.find<KRNullPX>(screen), nullptr);
}

TEST_F(ChallengeDialogsTest, WaitCountsDownToTheTimeOut) {
    // The record has a stake of 5, two seconds left and an own score of 88. After 2.05 s the
    // countdown stands at 0 and the text changes to the time-out.
    KRChallengeWait* dlg = open(KRChallengeWait::create(recordInfo({3, 0, true, 5, 2, 88})));
    EXPECT_EQ(dlg->getLabelByKey("myScore")->getString(), "88");
    EXPECT_EQ(dlg->getLabelByKey("myName")->getString(), "me");
    EXPECT_EQ(dlg->getLabelByKey("PX")->getString(), "5");
    harness.stepSeconds(2.05);
    EXPECT_EQ(dlg->getCountdown(), 0);
    EXPECT_EQ(dlg->getLabelByKey("time")->getString(), text("timeout"));
}

// ---- Result ----

TEST_F(ChallengeDialogsTest, AWonStakeIsCelebratedOnlyTheFirstTime) {
    const ChallengeRecordInfo won = recordInfo({21, 1, true, 10});
    harness.audio().clear();
    open(KRChallengeResult::create(won));
    EXPECT_EQ(coinSounds(), 1);
    // The second dialog shows the same record. The id of the celebrated challenge is remembered as
    // text, "21", so the coin sound does not play again and its count stays at 1.
    open(KRChallengeResult::create(won));
    EXPECT_EQ(coinSounds(), 1);
    EXPECT_EQ(TovaGlobal::getHaveGetWinChallenge(), "21");
}

TEST_F(ChallengeDialogsTest, AResultWithoutReceivedTextShiftsTheCreditRow) {
    // Layout positions before any shift.
    KRChallengeResult* wonWithStake = open(KRChallengeResult::create(recordInfo({1, 1, true, 10})));
    const float iconX = wonWithStake->getSpriteByKey("PXIcon")->getPositionX();
    const float challengeX = wonWithStake->getBtnByKey("challengeBtn")->getPositionX();
    eng::Label* stake = wonWithStake->getLabelByKey("PX");
    eng::Label* received = wonWithStake->getLabelByKey("received");
    EXPECT_EQ(received->getString(), text("Received1"));
    // The text follows the stake with a gap of 5. It depends on the width of the stake's label, so
    // a longer number pushes it to the right.
    EXPECT_FLOAT_EQ(received->getPositionX(), stake->getPositionX() + stake->getContentSize().width + 5.f);
    EXPECT_TRUE(shown(wonWithStake->getBtnByKey("shareBtn")));
    // A lost stake says so the same way.
    KRChallengeResult* lostWithStake = open(KRChallengeResult::create(recordInfo({5, 2, true, 10})));
    EXPECT_EQ(lostWithStake->getLabelByKey("received")->getString(), text("Received3"));
    EXPECT_TRUE(shown(lostWithStake->getLabelByKey("received")));
    EXPECT_FLOAT_EQ(lostWithStake->getSpriteByKey("PXIcon")->getPositionX(), iconX);
    EXPECT_LT(wonWithStake->getBtnByKey("challengeBtn")->getBoundingBox().maxX(),
              wonWithStake->getBtnByKey("shareBtn")->getBoundingBox().minX());

    struct Case {
        Record record;
        bool shareShown;
    };
    // The three ways to have no received text: won without a stake, lost without a stake, and a
    // timed-out challenge from the other player, where even a stake of 10 shows none. Only the won
    // one keeps the share button.
    for (const Case& c : {Case{{2, 1, true, 0}, true}, Case{{3, 2, true, 0}, false}, Case{{4, 3, false, 10}, false}}) {
        SCOPED_TRACE(c.record.id);
        KRChallengeResult* dlg = open(KRChallengeResult::create(recordInfo(c.record)));
        EXPECT_FALSE(shown(dlg->getLabelByKey("received")));
        // Without the text the row is shorter, so the icon moves 40 to the right and the stake
        // stands 40 beyond it.
        EXPECT_FLOAT_EQ(dlg->getSpriteByKey("PXIcon")->getPositionX(), iconX + 40.f);
        EXPECT_FLOAT_EQ(dlg->getLabelByKey("PX")->getPositionX(), iconX + 80.f);
        EXPECT_EQ(shown(dlg->getBtnByKey("shareBtn")), c.shareShown);
        // The button moves by 85 only when the share button is gone. With both shown it has to
        // stay in its place beside the other.
        EXPECT_FLOAT_EQ(dlg->getBtnByKey("challengeBtn")->getPositionX(), challengeX + (c.shareShown ? 0.f : 85.f));
        if (!c.shareShown) {  // the one button left stands in the middle
            EXPECT_FLOAT_EQ(dlg->getBtnByKey("challengeBtn")->getPositionX(), dlg->getDesc().width / 2);
            EXPECT_FLOAT_EQ(dlg->getSpriteByKey("challenge")->getPositionX(), dlg->getDesc().width / 2);
        }
    }
}

TEST_F(ChallengeDialogsTest, ATimedOutChallengeShowsTheTimeOutOnTheSideThatDidNotPlay) {
    // Status 3 is a time-out, and the third value says who sent the challenge. For a sent one the
    // other player's score reads as timed out and the received text is shown. For a received one
    // it is the player's own score, and there is no such text.
    KRChallengeResult* sent = open(KRChallengeResult::create(recordInfo({1, 3, true, 10})));
    EXPECT_EQ(sent->getLabelByKey("otherScore")->getString(), text("timeout"));
    EXPECT_EQ(sent->getLabelByKey("received")->getString(), text("Received2"));
    KRChallengeResult* received = open(KRChallengeResult::create(recordInfo({2, 3, false, 10})));
    EXPECT_EQ(received->getLabelByKey("myScore")->getString(), text("timeout"));
    EXPECT_FALSE(shown(received->getLabelByKey("received")));
}

TEST_F(ChallengeDialogsTest, ChallengeAgainInvitesTheRecordsTargetAndCloses) {
    KRChallengeResult* dlg = open(KRChallengeResult::create(recordInfo({1, 2, true, 10})));
    dlg->clickBtnEnd(dlg->getBtnByKey("challengeBtn"));
    harness.step();
    KRChanllengeInvitation* invitation = harness.find<KRChanllengeInvitation>(screen);
    ASSERT_NE(invitation, nullptr);
    // The new invitation takes its target from the record of the finished challenge, so uid and
    // name must pass through the result dialog unchanged.
    EXPECT_EQ(invitation->getTarget().uid, 55);
    EXPECT_EQ(invitation->getTarget().name, "rival");
    // The last message is the one that counts here, as the result dialog closes after it has
    // opened the invitation.
    EXPECT_EQ(screen->messages.back().second, -1);
}

// The share picture is drawn half a second later and handed to the platform; the dialog lives on
// until the share answers, even when closed at once.
TEST_F(ChallengeDialogsTest, ShareRendersThePictureAfterAHalfSecondAndKeepsTheDialogUntilTheAnswer) {
    bool destroyed = false;
    // Sets the flag when the dialog is destroyed, which a test could not learn from the pointer,
    // since it may no longer be used by then.
    struct Probe : KRChallengeResult {
        Probe(const ChallengeRecordInfo& r, bool* flag) : KRChallengeResult(r), flag(flag) {}
        ~Probe() override { *flag = true; }
        bool* flag;
    };
    // The dialog's create() would build the plain class, so the steps are done by hand here. After
    // autorelease() the test holds no reference, and the dialog lives only as long as the screen
    // or a share in progress keeps it.
    auto* dlg = new Probe(recordInfo({1, 1, true, 10}), &destroyed);
    ASSERT_TRUE(dlg->init());
    dlg->autorelease();
    open<KRChallengeResult>(dlg);
    dlg->clickShareBtn();
    dlg->close();
    // 20 frames are still short of the half second, so nothing is shared yet. The 0.4 s that
    // follow take the time past it.
    harness.step(20);
    EXPECT_EQ(fake().countOf("PXSharePicture"), 0u);
    harness.stepSeconds(0.4);
    const auto calls = fake().callsTo("PXSharePicture");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.at(1), "default");
    EXPECT_NE(calls[0].args.at(2).find("ShareImage.png"), std::string::npos);
    EXPECT_TRUE(harness.loggedContaining("saveLayerAsImage:"));
    harness.step(5);
    // The dialog is closed and its picture handed over, but the answer is outstanding. Destroying
    // it now would leave the callback without its dialog.
    EXPECT_FALSE(destroyed);
    java().PXSharePictureCallback(fake().lastRequestId("PXSharePicture"), true);
    harness.step(2);
    EXPECT_TRUE(destroyed);
}

// A picture that cannot be written shares nothing and lets the dialog go.
TEST_F(ChallengeDialogsTest, AnEmptyImagePathSharesNothingAndReleasesTheDialog) {
    // A folder in the picture's place makes the write fail.
    std::filesystem::create_directories(eng::FileUtils::instance().getWritablePath() + "ShareImage.png");
    bool destroyed = false;
    struct Probe : KRChallengeResult {
        Probe(const ChallengeRecordInfo& r, bool* flag) : KRChallengeResult(r), flag(flag) {}
        ~Probe() override { *flag = true; }
        bool* flag;
    };
    auto* dlg = new Probe(recordInfo({1, 1, true, 10}), &destroyed);
    ASSERT_TRUE(dlg->init());
    dlg->autorelease();
    open<KRChallengeResult>(dlg);
    dlg->clickShareBtn();
    dlg->close();
    // Covers both the closing and the half second before the picture is written. As the write
    // fails, no share starts and no answer will come, so the dialog has to be let go without one.
    harness.stepSeconds(1.0);
    EXPECT_EQ(fake().countOf("PXSharePicture"), 0u);
    EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace challengetest
