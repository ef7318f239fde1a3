// The rank panel's list: loading indicator, rows one per frame, the player's own row with its
// countdown and the first-time rules, scrolling, closing, the challenge button, and answers that
// arrive after the panel has closed.
#include <gtest/gtest.h>

#include "app/TovaGlobal.h"
#include "offers/KRPromptDlg.h"
#include "social/KRChanllengeInvitation.h"
#include "social/KRRankBonus.h"
#include "social/KRRankRules.h"
#include "tests/game/social_rank/RankPanelTestSupport.h"

namespace {

using namespace ranktest;

// Drives the rank panel with made-up platform answers and hand-stepped frames, then reads back its
// rows, labels, scroll position, events and request counts. A panel sends two requests when it
// opens, one for the rewards and one for the rank list; rows are built from the second, while the
// list stays hidden until the first is answered. Most tests therefore use openWithList, which
// answers both and steps one frame per row plus one. Answers go to the latest request of their
// kind, so with two panels on the screen the newer one gets them.
TEST_F(RankPanelTest, LoadingIndicatorShowsOnlyForAnswersSlowerThanAThirdOfASecond) {
    EventCounter shows(TovaGlobal::s_showLoadingEvent);
    EventCounter hides(TovaGlobal::s_hideLoadingEvent);
    openPanel();
    harness.stepSeconds(0.2);
    answerRankList(rankListJson(100, {}));
    // This passes the third-of-a-second mark, so a show count of 0 proves that the answer
    // cancelled the pending indicator. The hide event is sent even though nothing was shown.
    harness.stepSeconds(0.5);
    EXPECT_EQ(shows.count, 0);
    EXPECT_EQ(hides.count, 1);

    // The counters run on from the first panel, so the single hide counted below is still the
    // earlier one.
    openPanel();
    harness.stepSeconds(0.5);
    EXPECT_EQ(shows.count, 1);
    EXPECT_EQ(hides.count, 1);
    answerRankList(rankListJson(100, {}), false);
    EXPECT_EQ(hides.count, 2) << "a failed answer hides it too";
}

TEST_F(RankPanelTest, EmptyRankingBuildsNoRowsAndHelpDoesNothing) {
    signIn();
    KRRankPanel* panel = openWithList(100, {});
    EXPECT_TRUE(panel->getRows().empty());
    EXPECT_EQ(panel->getScrollMin(), 0.f);
    // The formula checked for ten rows would give 0 x 88 - 0.8 x 390 = -312 here. The maximum has
    // to stop at 0, level with the minimum.
    EXPECT_EQ(panel->getScrollMax(), 0.f);
    EXPECT_TRUE(panel->isListShown());
    tapNode(panel->getBtnByKey(KRRankPanel::kHelpBtn));
    EXPECT_EQ(harness.find<KRRankRules>(), nullptr);
    EXPECT_EQ(panel->getMyRank(), -1);
}

TEST_F(RankPanelTest, BuildsOneRowPerFrameDownFromTheStripTop) {
    signIn();
    KRRankPanel* panel = openPanel();
    answerAwards(awardsJson({}, {}));
    answerRankList(rankListJson(100, users(3)));
    for (unsigned frame = 1; frame <= 3; ++frame) {
        // answerRankList has already stepped the frame that handles the answer, and that frame
        // builds no row. The first row comes with this step.
        harness.step();
        EXPECT_EQ(panel->getRows().size(), frame);
    }
    for (size_t i = 0; i < 3; ++i) {
        // The strip's top is at 640 - 160 = 480 and a row is 88 high, so the rows sit at y 392,
        // 304 and 216, all at x 268.
        EXPECT_EQ(row(panel, i)->getPosition(), eng::Vec2(568.f - 300.f, 640.f - 160.f - float(i + 1) * 88.f));
        EXPECT_EQ(row(panel, i)->getParent(), panel->getListContainer());
    }
    // The strip is 390 high, which puts its lower edge at 480 - 390 = 90.
    EXPECT_EQ(panel->getClipRect().origin.y, 640.f - 160.f - 390.f);
}

TEST_F(RankPanelTest, PlayerNotInTheListGetsNoCountdownNoRulesAndNoHelp) {
    signIn();
    // Without an index users() gives the uids 100 to 102, so none matches the signed-in player's
    // 7.
    KRRankPanel* panel = openWithList(100, users(3));
    ASSERT_EQ(panel->getRows().size(), 3u);
    for (KRRankUser* r : panel->getRows()) {
        EXPECT_FALSE(r->isOwnRow());
        EXPECT_FALSE(r->isScheduled(KRRankUser::kTimerKey));
        EXPECT_FALSE(shown(r->getLabelByKey(KRRankUser::kTime)));
        EXPECT_TRUE(shown(r->getBtnByKey(KRRankUser::kChallengeBtn)));
        EXPECT_EQ(r->getLabelByKey(KRRankUser::kOtherName)->getString(), "player");
    }
    EXPECT_EQ(panel->getMyRank(), -1);
    // The first-time flag is used up only when the rules really open, so a visit without an own
    // row leaves it set.
    EXPECT_TRUE(TovaGlobal::firstTimeOpenRankPanel());
    tapNode(panel->getBtnByKey(KRRankPanel::kHelpBtn));
    EXPECT_EQ(harness.find<KRRankRules>(), nullptr);
}

TEST_F(RankPanelTest, OwnRowCountsDownAndOpensTheRulesTheFirstTimeOnly) {
    signIn();
    // Index 1 carries the player's uid and rank 2. 3725 s is 1 h, 2 min and 5 s, hence 01:02:05
    // below.
    KRRankPanel* panel = openWithList(3725, users(3, 1));
    KRRankUser* mine = row(panel, 1);
    ASSERT_TRUE(mine->isOwnRow());
    EXPECT_EQ(panel->getMyRank(), 2);
    EXPECT_EQ(mine->getLabelByKey(KRRankUser::kTime)->getString(), "01:02:05");
    EXPECT_EQ(mine->getLabelByKey(KRRankUser::kCountdown)->getString(), "Ends in");
    EXPECT_FALSE(shown(mine->getBtnByKey(KRRankUser::kChallengeBtn)));
    EXPECT_FALSE(shown(mine->getLabelByKey(KRRankUser::kOtherName)));
    EXPECT_FALSE(shown(row(panel, 0)->getSpriteByKey(KRRankUser::kMyNameBack)));

    auto* rules = harness.find<KRRankRules>(panel);
    ASSERT_NE(rules, nullptr) << "opened by itself the first time";
    EXPECT_EQ(rules->getRank(), 2);
    // Opening by itself has cleared the flag, which is why the second panel below must stay
    // without the rules.
    EXPECT_FALSE(TovaGlobal::firstTimeOpenRankPanel());

    harness.stepSeconds(1.1);
    EXPECT_EQ(mine->getLabelByKey(KRRankUser::kTime)->getString(), "01:02:04");

    panel->close();
    harness.stepSeconds(0.5);
    KRRankPanel* again = openWithList(3725, users(3, 1));
    EXPECT_EQ(again->getMyRank(), 2);
    EXPECT_EQ(harness.find<KRRankRules>(again), nullptr);
    harness.stepSeconds(0.5);
    tapNode(again->getBtnByKey(KRRankPanel::kHelpBtn));
    EXPECT_NE(harness.find<KRRankRules>(again), nullptr) << "help opens it once the own row exists";
}

TEST_F(RankPanelTest, CountdownFromOneReloadsTheListAndTheRewards) {
    signIn();
    KRRankPanel* panel = openWithList(1, users(2, 0));
    KRRankUser* mine = row(panel, 0);
    EXPECT_EQ(mine->getLabelByKey(KRRankUser::kTime)->getString(), "00:00:01");
    // One tick brings the label to zero but sends nothing yet; the reload belongs to the tick
    // after it.
    harness.stepSeconds(1.1);
    EXPECT_EQ(mine->getLabelByKey(KRRankUser::kTime)->getString(), "00:00:00");
    EXPECT_EQ(fake().countOf("PXAsyncRankList"), 1u);

    harness.stepSeconds(1.0);
    EXPECT_EQ(fake().countOf("PXAsyncRankList"), 2u);
    // A reload repeats the rewards request along with the list, and the old rows are gone before
    // the new answers arrive.
    EXPECT_EQ(fake().countOf("PXAsyncTakeAwardsAndGetRankingList"), 2u);
    EXPECT_TRUE(panel->getRows().empty());
    EXPECT_EQ(panel->getListContainer()->getChildrenCount(), 0u);

    answerAwards(awardsJson({}, {}));
    // The player moves from the first row to the third, so the countdown must follow the uid and
    // not the old row. 500 s is 8 min 20 s.
    answerRankList(rankListJson(500, users(3, 2)));
    harness.step(4);
    ASSERT_EQ(panel->getRows().size(), 3u);
    EXPECT_EQ(row(panel, 2)->getLabelByKey(KRRankUser::kTime)->getString(), "00:08:20");
}

TEST_F(RankPanelTest, ListsCountingFromZeroOrLessReloadAfterAGrowingWait) {
    signIn();
    // Fixes the drand48 sequence, so that waits drawn from it repeat from run to run.
    srand48(7);
    KRRankPanel* panel = openWithList(-5, users(1, 0));
    // A negative time is shown as zero and not as a negative clock.
    EXPECT_EQ(row(panel, 0)->getLabelByKey(KRRankUser::kTime)->getString(), "00:00:00");
    // Each answer at 0 or less: the next reload only after 30 s, then 60 s, each ±20 %.
    for (double base : {30.0, 60.0}) {
        SCOPED_TRACE(base);
        const size_t asked = fake().countOf("PXAsyncRankList");
        // For a base of 30 this is 23 s, just short of the earliest reload at 24 s; for 60 it is
        // 47 s against 48 s.
        harness.stepSeconds(base * 0.8 - 1.0);
        EXPECT_EQ(fake().countOf("PXAsyncRankList"), asked) << "no reload before the wait";
        EXPECT_TRUE(panel->isReloadWaiting());
        // Brings the total to 36.5 s for a base of 30 and 72.5 s for 60, just past the latest
        // reloads at 36 s and 72 s. Exactly one request may have been added by then.
        harness.stepSeconds(base * 0.4 + 1.5);
        ASSERT_EQ(fake().countOf("PXAsyncRankList"), asked + 1);
        EXPECT_EQ(fake().countOf("PXAsyncTakeAwardsAndGetRankingList"), asked + 1) << "rewards claimed again";
        answerAwards(awardsJson({}, {}));
        // Another answer of 0 keeps the wait growing; a positive time would start an ordinary
        // countdown.
        answerRankList(rankListJson(0, users(1, 0)));
        harness.step(2);
    }
    // A countdown from above 0 that reaches 0 reloads at once, as ever.
    const size_t asked = fake().countOf("PXAsyncRankList");
    // The third wait is 120 s and at most 144 s with its spread, so 150 steps are enough. The loop
    // ends as soon as the request appears.
    for (int second = 0; second < 150 && fake().countOf("PXAsyncRankList") == asked; ++second) harness.stepSeconds(1);
    answerAwards(awardsJson({}, {}));
    answerRankList(rankListJson(2, users(1, 0)));
    harness.step(2);
    // The countdown goes 2, 1, 0 and reloads on the third tick. The total is asked + 2: one
    // request from the loop above and one from this countdown.
    harness.stepSeconds(3.1);
    EXPECT_EQ(fake().countOf("PXAsyncRankList"), asked + 2);
    EXPECT_FALSE(panel->isReloadWaiting());
}

TEST_F(RankPanelTest, AServerThatKeepsSayingZeroIsAskedSixTimesInTwentyMinutes) {
    // Before, such a panel asked once a second.
    signIn();
    srand48(3);
    openWithList(0, users(1, 0));
    // The sixth request fits in even if each wait is 20 % longer: the waits add up to 930 s, which
    // becomes 1,116 s.
    for (int second = 0; second < 1200; ++second) {
        harness.stepSeconds(1.0);
        // With nothing pending, the helpers would address a request that has already been
        // answered.
        if (KRIosAndroid::GetInstance()->pendingRequestCount() == 0) continue;
        answerAwards(awardsJson({}, {}));
        answerRankList(rankListJson(0, users(1, 0)));
    }
    // At 0 s, then after 30, 60, 120, 240 and 480 s, each ±20 %: the next comes after 1,200 s.
    EXPECT_EQ(fake().countOf("PXAsyncRankList"), 6u);
}

TEST_F(RankPanelTest, DragScrollsInsideTheStripWithinItsBoundsAndGlidesOn) {
    KRRankPanel* panel = openWithList(100, users(10));
    eng::Node* list = panel->getListContainer();
    // This is 880 - 312 = 568, the position at which the glide below has to stop.
    EXPECT_EQ(panel->getScrollMax(), 10.f * 88.f - 0.8f * 390.f);  // rows 88 high

    harness.touchDown({568, 200});
    harness.touchMove({568, 230});
    // Two moves of 30 put the list at 60. The last move also sets the glide: 30 x 20 further would
    // be 660, beyond the maximum.
    harness.touchMove({568, 260});
    EXPECT_FLOAT_EQ(list->getPositionY(), 60.f);
    harness.touchUp({568, 260});
    harness.stepSeconds(0.25);
    const float halfway = list->getPositionY();
    // The middle of the way is 60 + 508 / 2 = 314. The list must be past it after a quarter of a
    // second and still short of the end.
    EXPECT_GT(halfway, 60.f + (568.f - 60.f) / 2.f) << "eases out";
    EXPECT_LT(halfway, 568.f);
    harness.stepSeconds(0.4);
    EXPECT_FLOAT_EQ(list->getPositionY(), 568.f) << "60 + 30 x 20, held at the maximum";

    harness.touchDown({568, 400});
    // Moving 2000 down from 568 would leave the list far below zero, so this checks the lower
    // bound.
    harness.touchMove({568, -1600});
    harness.touchUp({568, -1600});
    harness.stepSeconds(0.6);
    EXPECT_FLOAT_EQ(list->getPositionY(), 0.f);

    // The strip reaches up to 480. A drag that starts at 520 must not move the list, although it
    // moves as far as the first one did.
    harness.touchDown({568, 520});  // above the strip
    harness.touchMove({568, 580});
    harness.touchUp({568, 580});
    harness.stepSeconds(0.6);
    EXPECT_FLOAT_EQ(list->getPositionY(), 0.f);
}

TEST_F(RankPanelTest, ShortListDoesNotScroll) {
    // Two rows give 176 - 312 = -136, which is held at 0, so neither the drag nor the glide has
    // room to move.
    KRRankPanel* panel = openWithList(100, users(2));
    harness.touchDown({568, 200});
    harness.touchMove({568, 300});
    harness.touchUp({568, 300});
    harness.stepSeconds(0.6);
    EXPECT_FLOAT_EQ(panel->getListContainer()->getPositionY(), 0.f);
}

TEST_F(RankPanelTest, TapOutsideTheBoardClosesAndTellsTheScreen) {
    KRRankPanel* panel = openWithList(100, {});
    harness.tap({568, 320});
    harness.stepSeconds(0.2);
    EXPECT_EQ(panel->getParent(), screen) << "inside the board";
    harness.tap({120, 320});
    harness.step();
    ASSERT_EQ(screen->messages.size(), 1u);
    // The message carries the closing panel itself and the value 0, and it is sent once.
    EXPECT_EQ(screen->messages[0], std::make_pair(static_cast<TovaEditorBaseLayer*>(panel), 0));
    harness.step(2);
    EXPECT_EQ(harness.find<KRRankPanel>(), nullptr);
}

class WideRankPanelTest : public RankPanelTest {
protected:
    // Static because the constructor calls it before the base fixture exists. The frame is 250
    // wider than the 1136 used by the other tests.
    static mrtest::Harness::Options wide() {
        mrtest::Harness::Options options;
        options.frameSize = {1386, 640};
        return options;
    }
    WideRankPanelTest() : RankPanelTest(wide()) {}
};

TEST_F(WideRankPanelTest, TapBeyondTheLayoutOnAWideScreenCloses) {
    openWithList(100, {});
    // x 1350 lies inside the frame but past 1136, so the closing touch must be accepted across the
    // whole frame and not just the layout's width.
    harness.tap({1350, 320});
    harness.step(3);
    EXPECT_EQ(harness.find<KRRankPanel>(), nullptr);
}

TEST_F(RankPanelTest, ChallengeButtonOpensTheChallengePanel) {
    EventCounter challenges(TovaGlobal::s_openChallengePanelEvent);
    KRRankPanel* panel = openWithList(100, {});
    tapNode(panel->getBtnByKey(KRRankPanel::kChallengeBtn));
    EXPECT_EQ(challenges.count, 1);
    // The button also closes the panel, so the screen gets its closing message besides the event.
    EXPECT_EQ(screen->messages.size(), 1u);
    harness.step(2);
    EXPECT_EQ(harness.find<KRRankPanel>(), nullptr);
}

TEST_F(RankPanelTest, RowChallengeButtonByTargetAndSignIn) {
    struct Case {
        const char* name;
        bool targetGuest;
        bool signedIn;
        int prompt;  // -1: none
        bool invitationOpened;
    } cases[] = {
        {"guest target", true, true, KRPromptDlg::kGuestCannotChallenge, false},
        {"not signed in", false, false, KRPromptDlg::kLoginToChallenge, false},
        {"signed in", false, true, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the sign-in of the case before; otherwise the second case would run signed in. The
        // guest case is signed in, so its prompt can only come from the target.
        fake().reset();
        if (c.signedIn) signIn();
        // Neither uid is the player's, so both rows offer the challenge button. The guest mark
        // goes on the first row, the one tapped.
        KRRankPanel* panel = openWithList(100, {user(101, 1, 50, "rival", c.targetGuest), user(102, 2)});
        harness.clearLog();
        tapNode(row(panel, 0)->getBtnByKey(KRRankUser::kChallengeBtn));
        auto* prompt = harness.find<KRPromptDlg>(panel);
        if (c.prompt < 0) {
            EXPECT_EQ(prompt, nullptr);
        } else {
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->getTipsType(), c.prompt);
        }
        EXPECT_EQ(harness.find<KRChanllengeInvitation>(panel) != nullptr, c.invitationOpened);
        panel->removeFromParent();
        harness.step();
    }
}

TEST_F(RankPanelTest, RowsOutsideTheStripOrInAHiddenListCannotBePressed) {
    signIn();
    KRRankPanel* panel = openWithList(100, users(10));
    // The first row spans 392 to 480 and moves to 452 to 540. Its lower 28 stay in the strip, so
    // the row is still partly visible while its button is cut off.
    panel->moveOffset({0.f, 60.f});  // the first row's button is now above the strip's top edge
    eng::Sprite* above = row(panel, 0)->getBtnByKey(KRRankUser::kChallengeBtn);
    ASSERT_GT(worldOf(above).y, panel->getClipRect().maxY());
    tapNode(above);
    EXPECT_FALSE(harness.loggedContaining("challenge invitation"));
    // A press on the cut-off button must not count as a tap outside the board either.
    EXPECT_EQ(panel->getParent(), screen);

    KRRankPanel* waiting = openPanel();  // rewards not answered yet: the list is hidden
    answerRankList(rankListJson(100, users(2)));
    // Rows are built even while the list is hidden, so there is a real button to press and only
    // the hidden list can stop it.
    harness.step(3);
    ASSERT_FALSE(waiting->isListShown());
    tapNode(row(waiting, 0)->getBtnByKey(KRRankUser::kChallengeBtn));
    EXPECT_FALSE(harness.loggedContaining("challenge invitation"));
    EXPECT_EQ(harness.find<KRPromptDlg>(waiting), nullptr);
}

TEST_F(RankPanelTest, PanelClosedBeforeItsAnswersIsDestroyedAfterTheLastAndNeverShowsAnything) {
    for (const bool listFirst : {false, true}) {
        SCOPED_TRACE(listFirst ? "rank list answered first" : "rewards answered first");
        EventCounter shows(TovaGlobal::s_showLoadingEvent);
        EventCounter hides(TovaGlobal::s_hideLoadingEvent);
        // The panel's destructor writes through a pointer to this local, so the panel has to be
        // gone before the loop pass ends.
        bool destroyed = false;
        // Built by hand because create() would make a plain KRRankPanel. After autorelease the
        // screen and the open requests keep it alive.
        auto* panel = new ProbePanel(&destroyed);
        ASSERT_TRUE(panel->init());
        panel->autorelease();
        screen->addChild(panel, 9999);
        harness.step();
        panel->close();
        // Long enough for the exit and for the indicator's third of a second, so a pending show
        // must have been dropped by the close.
        harness.stepSeconds(0.5);
        EXPECT_EQ(panel->getParent(), nullptr);
        EXPECT_FALSE(destroyed) << "kept by its requests";
        EXPECT_EQ(shows.count, 0);

        harness.audio().clear();
        // These rewards would open the daily notice with its coin sound on an open panel, so
        // silence here means that the closed panel ignored them.
        const auto answerRewards = [&] { answerAwards(awardsJson({true, 3, 50}, {true, 2, 300})); };
        const auto answerList = [&] { answerRankList(rankListJson(100, users(3))); };
        if (listFirst) answerList();
        else answerRewards();
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(panel->getChildrenCount(), 3u) << "the backdrop, the sub-layer and the clip: no notice, no row";
        if (listFirst) answerRewards();
        else answerList();
        // Leaves time for the three rows of the answered list, had the panel still been building
        // them. From here on the pointer must not be used.
        harness.step(5);
        EXPECT_TRUE(destroyed);
        EXPECT_TRUE(harness.audio().callsOf(eng::AudioCall::Kind::PlayEffect).empty());
        EXPECT_EQ(hides.count, 1) << "the loading indicator is settled all the same";
    }
}

}  // namespace
