/*
 * Drives a challenge panel frame by frame, feeding it platform replies by hand and checking what
 * it shows and opens. A test opens the panel, answers its record or target request, then steps
 * enough frames for rows to be built before it looks. An answer goes to the latest request of its
 * kind, so the panel must be open first. The cases cover rows and scrolling, the recommendation
 * strip, the dialogs behind a record's status, countdown and reload timing, and closing.
 */
#include <set>

#include "engine/io/UserDefaults.h"

#include "social/KRChallengeAccept.h"
#include "social/KRChallengePanel.h"
#include "social/KRChallengeResult.h"
#include "social/KRChallengeRules.h"
#include "social/KRChallengeThem.h"
#include "social/KRChallengeUser.h"
#include "social/KRChallengeWait.h"
#include "social/KRChanllengeInvitation.h"
#include "tests/game/social_challenge/ChallengeTestSupport.h"
#include "ui/TovaLanguage.h"

namespace challengetest {
namespace {

class ChallengePanelTest : public ChallengeTest {
protected:
    // The frame is stepped only after the panel has joined the screen, so a test can answer its
    // requests as soon as this returns.
    KRChallengePanel* openPanel() {
        KRChallengePanel* panel = KRChallengePanel::create();
        EXPECT_NE(panel, nullptr);
        screen->addChild(panel, 9999);
        harness.step();
        return panel;
    }
    // Rows appear one per frame, so the wait grows with the list. Three records get one frame
    // inside answerRecords and four more here, which leaves some to spare.
    KRChallengePanel* openWithRecords(const std::vector<Record>& records) {
        KRChallengePanel* panel = openPanel();
        answerRecords(recordsJson(records));
        harness.step(int(records.size()) + 1);
        return panel;
    }
    // Looks at direct children only, and the cast also accepts subclasses of T.
    template <typename T>
    static int childrenOf(eng::Node* parent) {
        int count = 0;
        for (eng::Node* child : parent->getChildren())
            if (dynamic_cast<T*>(child)) ++count;
        return count;
    }
};

TEST_F(ChallengePanelTest, NoRecordsBuildNoRowsAndNoScrollRange) {
    KRChallengePanel* panel = openWithRecords({});
    EXPECT_EQ(panel->getBuiltRows(), 0u);
    EXPECT_TRUE(panel->getListContainer()->getChildren().empty());
    EXPECT_EQ(panel->getScrollMin(), 0.f);
    EXPECT_EQ(panel->getScrollMax(), 0.f);
    // The range is 0 to 0 here, so a drag of 120 has nowhere to go and the list must stay put.
    panel->moveOffset(eng::Vec2(0.f, 120.f));
    EXPECT_EQ(panel->getListContainer()->getPositionY(), 0.f);
}

TEST_F(ChallengePanelTest, RowsAreBuiltOnePerFrameAndStackedDownFromTheTopMargin) {
    KRChallengePanel* panel = openPanel();
    answerRecords(recordsJson({{1}, {2}, {3}, {4}, {5}}));
    // answerRecords has already stepped one frame, so at most one row can exist yet; six more are
    // enough for the other four.
    EXPECT_LE(panel->getBuiltRows(), 1u);
    harness.step(6);
    ASSERT_EQ(panel->getBuiltRows(), 5u);
    const float height = panel->getRows()[0]->getContentSize().height;
    // Row 1 is the second from the top. 640 less the margin of 160 leaves 480, and two row heights
    // come off that, so a row's y marks its lower edge: with a height of 100 it would be 280.
    EXPECT_FLOAT_EQ(panel->getRows()[1]->getPositionY(), 640.f - 160.f - 2.f * height);
    EXPECT_FLOAT_EQ(panel->getRows()[0]->getPositionX(), 1136.f * 0.5f - 300.f);
    // The scroll range is the height of all rows less 0.8 * 300 = 240. Five rows of 100 would give
    // 500 - 240 = 260.
    EXPECT_FLOAT_EQ(panel->getScrollMax(), 5.f * height - 0.8f * 300.f);
}

// Recommended opponents: icons beyond the list are hidden, at most five are shown, tags are indices.
TEST_F(ChallengePanelTest, RecommendationStripShowsAtMostFiveTargets) {
    for (int count : {3, 7}) {
        SCOPED_TRACE(count);
        KRChallengePanel* panel = openPanel();
        answerTargets(targetsJson(count));
        KRChallengeThem* strip = panel->getStrip();
        ASSERT_NE(strip, nullptr);
        for (int i = 0; i < 5; ++i) {
            eng::Sprite* icon = strip->getBtnByKey(KRChallengeThem::iconKey(i));
            ASSERT_NE(icon, nullptr);
            // With 3 targets icons 0 to 2 show and 3 and 4 are hidden; with 7 all five show and
            // the last two targets have no icon checked.
            EXPECT_EQ(icon->isVisible(), i < count) << i;
            if (i < count) {
                EXPECT_EQ(icon->getTag(), i);
            }
        }
        // The next count starts with a fresh panel, whose request is then the latest one.
        panel->removeFromParent();
    }
}

TEST_F(ChallengePanelTest, FailedTargetsShowNoStrip) {
    KRChallengePanel* panel = openPanel();
    answerTargets("[]", false);
    EXPECT_EQ(panel->getStrip(), nullptr);
}

TEST_F(ChallengePanelTest, TappingATargetInvitesItOrAsksToSignIn) {
    KRChallengePanel* panel = openPanel();
    answerTargets(targetsJson(2));
    eng::Sprite* icon = panel->getStrip()->getBtnByKey("icon1");
    panel->getStrip()->clickBtnEnd(icon);
    harness.step();
    // Nobody is signed in yet, so the first tap must not create an invitation. The same icon is
    // tapped again after signIn.
    EXPECT_EQ(childrenOf<KRChanllengeInvitation>(panel), 0);

    signIn();
    panel->getStrip()->clickBtnEnd(icon);
    harness.step();
    KRChanllengeInvitation* invitation = harness.find<KRChanllengeInvitation>(panel);
    ASSERT_NE(invitation, nullptr);
    // icon1 stands for the second target. targetsJson numbers uids from 200 and names from t0,
    // hence 201 and t1.
    EXPECT_EQ(invitation->getTarget().uid, 201);
    EXPECT_EQ(invitation->getTarget().name, "t1");
}

TEST_F(ChallengePanelTest, MoreOpensTheNearbyViewAndClosesThePanel) {
    EventCounter nearby(TovaGlobal::s_openPXNearEvent);
    KRChallengePanel* panel = openPanel();
    answerTargets(targetsJson(1));
    panel->getStrip()->clickBtnEnd(panel->getStrip()->getBtnByKey("moreBtn"));
    EXPECT_EQ(nearby.count, 1);
    // The panel must be hidden at once, while its closing is still under way, and the screen must
    // get exactly one message.
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(panel->isClosing());
    EXPECT_EQ(screen->messages.size(), 1u);
}

TEST_F(ChallengePanelTest, AStatusFiveRowShowsOnlyNameAndIconAndOpensNothing) {
    KRChallengePanel* panel = openWithRecords({{9, 5}});
    ASSERT_EQ(panel->getRows().size(), 1u);
    KRChallengeUser* row = panel->getRows()[0];
    EXPECT_EQ(row->getLabelByKey("name")->getString(), "rival");
    // shown treats a missing node as hidden, so the row may either hide these parts or not have
    // them.
    for (const char* key : {"time", "timeOut", "success", "failure"}) EXPECT_FALSE(shown(row->getLabelByKey(key))) << key;
    for (const char* key : {"acceptBtn", "viewBtn"}) EXPECT_FALSE(shown(row->getBtnByKey(key))) << key;
    for (const char* key : {"waiting", "view", "accept", "new"}) EXPECT_FALSE(shown(row->getSpriteByKey(key))) << key;
    // Comparing child counts catches a dialog of whatever type, not only the three that other
    // statuses open.
    const size_t before = panel->getChildren().size();
    panel->clickInfo(row->getRecord());
    EXPECT_EQ(panel->getChildren().size(), before);
}

TEST_F(ChallengePanelTest, EachStatusShowsItsStateAndOpensItsDialog) {
    // One record with the label and button its row must show, and how many dialogs of each type a
    // click must add. Status 0 splits on who sent the challenge: the sender waits, the receiver
    // may accept. Statuses 1, 2 and 3 lead to the result dialog and differ in the label.
    struct Case {
        Record record;
        const char* shownKey;
        const char* button;
        int wait, accept, result;
    };
    const Case cases[] = {
        {{1, 0, true}, "time", "viewBtn", 1, 0, 0},
        {{2, 0, false}, "time", "acceptBtn", 0, 1, 0},
        {{3, 1}, "success", "viewBtn", 0, 0, 1},
        {{4, 2}, "failure", "viewBtn", 0, 0, 1},
        {{5, 3}, "timeOut", "viewBtn", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.id);
        KRChallengePanel* panel = openWithRecords({c.record});
        KRChallengeUser* row = panel->getRows().at(0);
        EXPECT_TRUE(shown(row->getLabelByKey(c.shownKey)));
        EXPECT_TRUE(shown(row->getBtnByKey(c.button)));
        panel->clickInfo(row->getRecord());
        EXPECT_EQ(childrenOf<KRChallengeWait>(panel), c.wait);
        EXPECT_EQ(childrenOf<KRChallengeAccept>(panel), c.accept);
        EXPECT_EQ(childrenOf<KRChallengeResult>(panel), c.result);
        // Every case gets its own panel, so dialogs of the previous one cannot be counted again.
        panel->removeFromParent();
        harness.step();
    }
}

TEST_F(ChallengePanelTest, AnOpenChallengeRunningOutShowsTheTimeOutAndReloadsTheList) {
    KRChallengePanel* panel = openWithRecords({{1, 0, false, 0, 2}});
    KRChallengeUser* row = panel->getRows().at(0);
    eng::Label* time = row->getLabelByKey("time");
    // The record starts with 2 seconds. After 1.05 one tick has passed and 1 is left; the further
    // 1.0 brings the total to 2.05, just past the second tick. The extra 0.05 keeps both checks
    // away from the tick itself.
    harness.stepSeconds(1.05);
    EXPECT_EQ(row->getCountdown(), 1);
    EXPECT_EQ(row->getRecord().remainingTime, 1);
    EXPECT_EQ(fake().countOf("PXAsyncGetChallengeRecordList"), 1u);
    // The reload drops the rows, so this reference keeps the label alive for the text check after
    // it.
    eng::RefPtr<eng::Label> keep(time);
    harness.stepSeconds(1.0);
    EXPECT_EQ(time->getString(), TovaLanguage::getInstance()->getStrByKey("timeout"));
    EXPECT_EQ(fake().countOf("PXAsyncGetChallengeRecordList"), 2u);
    // The list is emptied when the reload starts, not when its reply arrives.
    EXPECT_EQ(panel->getBuiltRows(), 0u);
    answerRecords(recordsJson({{1, 3}, {2, 1}}));
    harness.step(3);
    EXPECT_EQ(panel->getBuiltRows(), 2u);
    EXPECT_EQ(panel->getRows()[0]->getRecord().status, 3);
}

TEST_F(ChallengePanelTest, OpenChallengesAtZeroOrLessReloadOnceAfterTheBackOff) {
    // A fixed seed makes the random part of the wait the same on every run.
    srand48(11);
    // Two open records already at 0 (one below): one reload, and only after 24 to 36 s.
    KRChallengePanel* panel = openWithRecords({{1, 0, false, 0, 0}, {2, 0, true, 0, -4}, {3, 1}});
    // 23 s lies just below the shortest wait of 24, and the 14 s added later make 37, just above
    // the longest of 36. The checks therefore hold for whichever wait was drawn.
    harness.stepSeconds(23);
    EXPECT_EQ(fake().countOf("PXAsyncGetChallengeRecordList"), 1u);
    EXPECT_TRUE(panel->isReloadWaiting());
    harness.stepSeconds(14);
    EXPECT_EQ(fake().countOf("PXAsyncGetChallengeRecordList"), 2u);
    // Still at 0: the next wait is twice as long.
    answerRecords(recordsJson({{1, 0, false, 0, 0}}));
    harness.step(3);
    // Doubled, the wait lies between 48 and 72 s. 47 is still too early, and 47 + 26 = 73 is past
    // the end.
    harness.stepSeconds(47);
    EXPECT_EQ(fake().countOf("PXAsyncGetChallengeRecordList"), 2u);
    harness.stepSeconds(26);
    EXPECT_EQ(fake().countOf("PXAsyncGetChallengeRecordList"), 3u);
}

TEST_F(ChallengePanelTest, TheCollectedWinSetKeepsOnlyIdsOfTheCurrentList) {
    // 12 is missing from the list below and must be dropped, while 40 stays. 41 is in the list but
    // was not in the set, so it must not be added.
    TovaGlobal::setHaveGetWinChallenge("12, 40");
    openWithRecords({{40, 1}, {41, 2}});
    EXPECT_EQ(TovaGlobal::getHaveGetWinChallenge(), "40");
}

TEST_F(ChallengePanelTest, TheRankButtonFollowsTheRankingSwitch) {
    for (bool open : {false, true}) {
        // The switch is set before the panel is created, and each value gets a new panel; a change
        // under an open panel is not covered.
        fake().setBool("PXIsRankingOpened", open);
        KRChallengePanel* panel = openPanel();
        EXPECT_EQ(shown(panel->getBtnByKey("rankBtn")), open);
        panel->removeFromParent();
    }
}

TEST_F(ChallengePanelTest, TheFirstReplyOpensTheRulesOnceEvenWhenItFails) {
    // The fixture's constructor has cleared this flag, so it is put back before the panel opens.
    eng::UserDefaults::instance().setBoolForKey("s_firstTimeOpenChallengePanel", true);
    ASSERT_TRUE(TovaGlobal::firstTimeOpenChallengePanel());
    KRChallengePanel* panel = openPanel();
    answerRecords("[]", false);
    EXPECT_EQ(childrenOf<KRChallengeRules>(panel), 1);
    EXPECT_FALSE(TovaGlobal::firstTimeOpenChallengePanel());
    // The flag is used up by the failed reply, so a second, successful one must leave the count of
    // rules dialogs at 1.
    panel->reload();
    answerRecords("[]");
    EXPECT_EQ(childrenOf<KRChallengeRules>(panel), 1);
}

TEST_F(ChallengePanelTest, TheLoadingIndicatorShowsOnlyForSlowRepliesAndIsAlwaysSettled) {
    EventCounter shows(TovaGlobal::s_showLoadingEvent);
    EventCounter hides(TovaGlobal::s_hideLoadingEvent);
    openPanel();
    // 0.6 s without a reply is long enough for the indicator to come up.
    harness.stepSeconds(0.6);
    EXPECT_EQ(shows.count, 1);
    // A failed reply has to hide the indicator as well, or it would stay on the screen.
    answerRecords("[]", false);
    EXPECT_EQ(hides.count, 1);
}

TEST_F(ChallengePanelTest, ClosingReportsZeroAndTheRankButtonOpensTheRankPanel) {
    fake().setBool("PXIsRankingOpened", true);
    EventCounter rank(TovaGlobal::s_openRankPanelEvent);
    KRChallengePanel* panel = openPanel();
    panel->clickBtnEnd(panel->getBtnByKey("rankBtn"));
    EXPECT_EQ(rank.count, 1);
    EXPECT_TRUE(panel->isClosing());
    ASSERT_EQ(screen->messages.size(), 1u);
    // The second part of the message is the value the panel reports on closing.
    EXPECT_EQ(screen->messages[0].second, 0);
}

TEST_F(ChallengePanelTest, APanelClosedBeforeItsReplyStaysAliveAndBuildsNothing) {
    KRChallengePanel* panel = openPanel();
    // Holds the panel through its closing, so the late replies and the checks below still have an
    // object to work on.
    eng::RefPtr<KRChallengePanel> watch(panel);
    panel->close();
    harness.step(10);
    // Both requests were made before the close. Their late answers must add neither rows nor a
    // strip.
    answerRecords(recordsJson({{1}}));
    answerTargets(targetsJson(2));
    EXPECT_EQ(panel->getBuiltRows(), 0u);
    EXPECT_EQ(panel->getStrip(), nullptr);
}

}  // namespace
}  // namespace challengetest
