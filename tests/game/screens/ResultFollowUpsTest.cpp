// The result screen's follow-ups: the score submission and every branch of its answer, the
// ranking notice, the login prompts of every third screen, at most one pop-up per screen, and the
// platform's advertisement panels.
#include "screens/KRResultUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/KRAD1.h"
#include "ads/KRAD2.h"
#include "offers/KRGiftPanel.h"
#include "offers/KRPXLoginOrSignin2.h"
#include "offers/KRPXLoginOrSignin3.h"
#include "offers/KRPromptDlg.h"
#include "tests/game/screens/MenuTestSupport.h"

namespace {

using menutest::MenuTest;

// Follows the result screen from the score it submits on entering to whatever the answer leads to:
// a challenge record, a notice, a login prompt or an advertisement. screen() shows a result and
// remembers it, and clearScreens() removes those shown so far. The counter behind resultCount()
// belongs to the process and not to a screen, so it runs on from one screen to the next within a
// test. Several tests preset it to 2 to make the next counted screen the third.
constexpr const char* kTwoGames =
    R"({"platforms":[{"picture":"http://ads/p.png"}],"games":[)"
    R"({"gameid":11,"name":"A","icon":"http://ads/a.png","description":"One","picture":"http://ads/a1.png"},)"
    R"({"gameid":12,"name":"B","icon":"http://ads/b.png","description":"Two","picture":"http://ads/b1.png"}]})";

class ResultFollowUpsTest : public MenuTest {
protected:
    void SetUp() override {
        TovaGlobal::setGiftHavePop(true);  // the ready first gift does not pop up
        // The 25 is what the submission is later expected to carry.
        KRGlobal::setGameScore(25);
    }
    KRResultUI* screen() {
        KRResultUI* shown = show(KRResultUI::create());
        screens.push_back(shown);
        return shown;
    }
    // Takes the screens away (their pop-ups with them).
    void clearScreens() {
        // Removed first and forgotten afterwards; the step then lets the removal take effect
        // before another screen is built.
        for (KRResultUI* s : screens) s->removeFromParent();
        screens.clear();
        harness.step();
    }
    int resultCount() const { return KRResultUI::processState().resultCount; }
    std::vector<KRResultUI*> screens;
};

// One row per branch of the submission's answer: what is pending beforehand, what the platform
// replies, and which of the two ways the screen must go, fetching a record or choosing a pop-up.
struct AnswerCase {
    const char* name;
    bool ok;
    const char* json;
    int kind;
    int pendingChallenge;   // set before the screen is built
    int recordRequestedFor;  // 0: no record is asked for
    bool recordOk;
    const char* recordJson;
    bool popupChoice;       // the answer led to the pop-up choice
};

TEST_F(ResultFollowUpsTest, EveryAnswerReleasesTheWaitAndLeavesTheScreenUsable) {
    const AnswerCase cases[] = {
        {"failure", false, "", 0, 0, 0, false, "", true},
        {"plain", true, R"({"win":false})", 0, 0, 0, false, "", true},
        {"unreadable", true, "{{", 0, 0, 0, false, "", true},
        {"other kind", true, R"({"challengeId":4})", 5, 0, 0, false, "", true},
        {"failure with a challenge", false, "", 0, 31, 0, false, "", true},
        {"challenge run, record", true, "{}", 0, 33, 33, true, R"({"challengeId":33})", false},
        {"challenge run, no record", true, "{}", 0, 34, 34, false, "", false},
        {"challenge run, unreadable record", true, "{}", 0, 35, 35, true, "[", false},
        {"challenge answer, record", true, R"({"challengeId":9})", 1, 0, 9, true, R"({"challengeId":9})", false},
        {"challenge answer, no record", true, R"({"challengeId":8})", 1, 0, 8, false, "", false},
        {"challenge answer, unreadable", true, "garbage", 1, 0, 0, false, "", false},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        fake().reset();
        harness.clearLog();
        // The three challenge values are set together and before the screen is built, since it
        // submits as soon as it enters.
        TovaGlobal::setChallengeId(c.pendingChallenge);
        TovaGlobal::setInChallenge(c.pendingChallenge != 0);
        TovaGlobal::setAcceptedChallenge(c.pendingChallenge != 0);
        // The counter keeps rising over the rows, so each row compares against its own starting
        // value.
        const int countBefore = resultCount();
        KRResultUI* s = screen();
        ASSERT_EQ(calls("PXAsyncSubmitScore"), 1);
        EXPECT_EQ(fake().callsTo("PXAsyncSubmitScore")[0].args[1], "25");
        EXPECT_EQ(openWaits("commitGameScore"), 1);

        answerSubmit(c.ok, c.json, c.kind);
        // The submission's own wait ends in each row. Where a record is asked for, another wait
        // with the same tag has been opened by then, which is why the balance below is still 1.
        EXPECT_TRUE(harness.logged("<--commitGameScore0"));
        // An unreadable challenge answer still asks for its (default) record 0.
        const bool asksRecord = c.recordRequestedFor != 0 || std::string(c.name) == "challenge answer, unreadable";
        ASSERT_EQ(calls("PXAsyncGetChallengeRecord"), asksRecord ? 1 : 0);
        if (asksRecord) {
            EXPECT_EQ(fake().callsTo("PXAsyncGetChallengeRecord")[0].args[1], std::to_string(c.recordRequestedFor));
            EXPECT_EQ(openWaits("commitGameScore"), 1) << "the wait lasts until the record comes";
            answerChallengeRecord(c.recordOk, c.recordJson);
            // Success, failure and unreadable content all have to clear the challenge, or it would
            // carry over into the next run.
            EXPECT_EQ(TovaGlobal::getChallengeId(), 0);
            EXPECT_FALSE(TovaGlobal::isInChallenge());
            EXPECT_FALSE(TovaGlobal::isAcceptedChallenge());
        }
        EXPECT_EQ(openWaits("commitGameScore"), 0);
        // A row that asks for a record skips the pop-up choice and is not counted: "plain" adds 1,
        // "challenge run, record" adds 0.
        EXPECT_EQ(resultCount(), countBefore + (c.popupChoice ? 1 : 0));
        EXPECT_TRUE(s->isListening());
        EXPECT_FALSE(s->isLeaving());
        if (c.ok && c.kind == 0) {
            EXPECT_EQ(TovaGlobal::getChallengeId(), 0) << "a pending challenge is consumed";
        }
        clearScreens();
    }
}

TEST_F(ResultFollowUpsTest, ARankingThatHasJustOpenedGetsItsNotice) {
    KRResultUI* s = screen();
    ASSERT_FALSE(s->getBtnByKey("rankBtn")->isVisible());
    // Opened between building the screen and answering, so the screen first saw a closed ranking
    // and the answer finds an open one. That change is what brings the notice.
    fake().setBool("PXIsRankingOpened", true);
    answerSubmit(true, "{}", 0);
    EXPECT_TRUE(s->getBtnByKey("rankBtn")->isVisible());
    const auto notices = childrenOf<KRPromptDlg>(s);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->getTipsType(), KRPromptDlg::kInterChallenge);
    EXPECT_TRUE(s->isPopupShown());

    // Already shown at the start: no notice.
    KRResultUI* again = screen();
    answerSubmit(true, "{}", 0);
    EXPECT_TRUE(childrenOf<KRPromptDlg>(again).empty());
}

TEST_F(ResultFollowUpsTest, GuestsAreAskedToLogInOnEveryThirdScreenAlternatingTheVariants) {
    std::vector<std::string> shown;
    // Nine screens cover three prompts, enough to see the order 3, 2 and then 3 again on the
    // third, sixth and ninth.
    for (int n = 1; n <= 9; ++n) {
        KRResultUI* s = screen();
        // A failed submission still leads to the pop-up choice and counts as a screen.
        answerSubmit(false, "", 0);
        const bool variant3 = !childrenOf<KRPXLoginOrSignin3>(s).empty();
        const bool variant2 = !childrenOf<KRPXLoginOrSignin2>(s).empty();
        shown.push_back(variant3 ? "3" : variant2 ? "2" : "-");
        EXPECT_EQ(s->isPopupShown(), variant2 || variant3);
        clearScreens();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"-", "-", "3", "-", "-", "2", "-", "-", "3"}));
}

TEST_F(ResultFollowUpsTest, SignedInPlayersAndFinishedFirstTasksAreNotAsked) {
    // The next counted screen would be the third and ask for a login, so a missing prompt is down
    // to the account and not to the count.
    KRResultUI::processState().resultCount = 2;
    fake().setBool("PXIsAccountLoggin", true);
    KRResultUI* s = screen();
    answerSubmit(false, "", 0);
    EXPECT_TRUE(childrenOf<KRPXLoginOrSignin3>(s).empty());
    EXPECT_EQ(resultCount(), 2) << "not counted";

    fake().setBool("PXIsAccountLoggin", false);
    // The other way out: a guest again, but with the first task finished, which also keeps the
    // screen from being counted.
    TovaGlobal::setPaperLevel1Finish();
    s = screen();
    answerSubmit(false, "", 0);
    EXPECT_TRUE(childrenOf<KRPXLoginOrSignin3>(s).empty());
    EXPECT_EQ(resultCount(), 2);
}

TEST_F(ResultFollowUpsTest, AScreenWhoseGiftPoppedUpShowsNoOtherPopUp) {
    TovaGlobal::setGiftHavePop(false);  // the first gift is ready and has not popped up yet
    KRResultUI::processState().resultCount = 2;
    // The gift pops up while the screen enters, before the submission is answered, and so takes
    // the screen's one pop-up.
    KRResultUI* s = screen();
    ASSERT_EQ(childrenOf<KRGiftPanel>(s).size(), 1u);
    EXPECT_TRUE(s->isPopupShown());
    fake().setBool("PXIsRankingOpened", true);
    answerSubmit(true, "{}", 0);
    EXPECT_TRUE(childrenOf<KRPromptDlg>(s).empty());
    // The ranking has opened in the meantime, yet the button stays hidden: with the pop-up spent,
    // that step is left out altogether.
    EXPECT_FALSE(s->getBtnByKey("rankBtn")->isVisible());
    EXPECT_TRUE(childrenOf<KRPXLoginOrSignin3>(s).empty());
    // The screen is counted even so, which uses up the turn of the third-screen prompt.
    EXPECT_EQ(resultCount(), 3);
}

TEST_F(ResultFollowUpsTest, PlatformAdsAlternateAndNeverComeOnTheFirstScreen) {
    // Advertisements need the second task finished; the last test covers the case without it.
    TovaGlobal::setPaperLevel2Finish();
    auto nextScreen = [&](double afterSeconds, bool ok) {
        // The clock moves before the screen is built, since the screen measures the time since the
        // last advertisement. The reset then limits the counted calls to this screen.
        harness.advanceTime(afterSeconds);
        fake().reset();
        KRResultUI* s = screen();
        answerSubmit(ok, "", 0);
        return s;
    };
    nextScreen(0, false);
    EXPECT_EQ(calls("PXAsyncGetAD"), 0) << "the first screen starts the clock";
    // One second short of the 240 s between advertisements.
    nextScreen(239, false);
    EXPECT_EQ(calls("PXAsyncGetAD"), 0);

    KRResultUI* third = nextScreen(1, false);  // 240 s on
    ASSERT_EQ(calls("PXAsyncGetAD"), 1);
    EXPECT_EQ(fake().callsTo("PXAsyncGetAD")[0].args[1], "platform1");
    EXPECT_TRUE(childrenOf<KRPXLoginOrSignin3>(third).empty()) << "the advertisement replaces the prompt";
    // This would have been the third counted screen, but the advertisement comes before the count,
    // so it stays at 2.
    EXPECT_EQ(resultCount(), 2);
    java().PXAsyncGetADCallback(lastId("PXAsyncGetAD"), true, kTwoGames);
    harness.step();
    EXPECT_EQ(childrenOf<KRAD2>(third).size(), 1u);

    // The advertisement restarted the clock, so 10 s later nothing is requested. The next screen
    // comes 250 s after it and gets the other kind.
    nextScreen(10, false);
    EXPECT_EQ(calls("PXAsyncGetAD"), 0);
    KRResultUI* fifth = nextScreen(240, false);
    ASSERT_EQ(calls("PXAsyncGetAD"), 1);
    // The kinds take turns: "platform1" is shown by KRAD2 and "game1" by KRAD1, both fed with the
    // same answer.
    EXPECT_EQ(fake().callsTo("PXAsyncGetAD")[0].args[1], "game1");
    java().PXAsyncGetADCallback(lastId("PXAsyncGetAD"), true, kTwoGames);
    harness.step();
    EXPECT_EQ(childrenOf<KRAD1>(fifth).size(), 1u);

    // Failed or unusable answers show nothing.
    KRResultUI* sixth = nextScreen(240, false);
    // Answered before the next screen is made, because nextScreen() resets the fake that lastId()
    // reads from. The step inside it delivers this answer.
    java().PXAsyncGetADCallback(lastId("PXAsyncGetAD"), false, kTwoGames);
    KRResultUI* seventh = nextScreen(240, false);
    java().PXAsyncGetADCallback(lastId("PXAsyncGetAD"), true, "{}");
    harness.step();
    // The turns go on after the fifth screen, so the sixth would show KRAD2 and the seventh KRAD1.
    EXPECT_TRUE(childrenOf<KRAD2>(sixth).empty());
    EXPECT_TRUE(childrenOf<KRAD1>(seventh).empty());
    EXPECT_EQ(openWaits("commitGameScore"), 0);
}

TEST_F(ResultFollowUpsTest, NoAdsBeforeTheSecondTaskIsFinished) {
    screen();
    answerSubmit(false, "", 0);
    // Far more than 240 s, so only the unfinished task can be holding the advertisement back.
    harness.advanceTime(1000);
    screen();
    answerSubmit(true, "{}", 0);
    EXPECT_EQ(calls("PXAsyncGetAD"), 0);
}

}  // namespace
