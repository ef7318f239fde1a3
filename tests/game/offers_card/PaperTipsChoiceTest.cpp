// The offer card's choice: guests, the shake, challenge and nearby cards by their odds, the
// later level, and the tip card on the result screen when nothing is offered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ads/KRADSHelper.h"
#include "events/KREventNames.h"
#include "offers/KRPXLoginOrSignin2.h"
#include "offers/KRPaperTips2.h"
#include "offers/KRPromptDlg.h"
#include "screens/KRResultUI.h"
#include "tests/game/offers_card/PaperTipsTestSupport.h"

namespace {

using cardtest::PaperTipsTest;

TEST_F(PaperTipsTest, AGuestGetsTheLoginCardUntilAVideoIsDue) {
    signIn(false);
    KRPaperTips* paper = card(10);
    EXPECT_TRUE(paper->isVisible());
    EXPECT_EQ(paper->shownCard(), "login");
    EXPECT_FALSE(TovaGlobal::getPaperLevel1());

    // Moving the clock on by one video gap makes a video due, and it takes the place of the login
    // card on the next flush. Showing it starts a new gap, so the flush after that falls back to
    // the login.
    harness.advanceTime(cardtest::kVideoGap);
    paper->flush();
    EXPECT_EQ(paper->shownCard(), "video");
    paper->flush();
    EXPECT_EQ(paper->shownCard(), "login");  // the next video is a gap away again
}

TEST_F(PaperTipsTest, ASignedInPlayerWithNeitherRoleGetsShakeChallengeOrNearbyAtOneSeventhEach) {
    signIn();
    // Stores a best of 100, so the run of 50 stays well below the 90 at which a run is offered for
    // sharing.
    KRGlobal::setGameScore(100);
    KRGlobal::saveUserScore();
    // A run at half the best, within the first two minutes (no task), no video due.
    KRPaperTips* paper = card(50);
    ASSERT_FALSE(TovaRole::haveGetShakeRole());
    ASSERT_FALSE(TovaRole::haveGetChallengeRole());
    // A fixed seed makes draws from the drand48 family repeat from one run to the next.
    srand48(7);
    constexpr int kDraws = 7000;
    std::map<std::string, int> counts;
    for (int i = 0; i < kDraws; ++i) {
        paper->flush();
        ++counts[paper->shownCard()];
        EXPECT_EQ(paper->isVisible(), !paper->shownCard().empty());
    }
    EXPECT_TRUE(TovaGlobal::getPaperLevel1());
    EXPECT_FALSE(TovaGlobal::getPaperLevel2());
    // The four keys are the three cards and the empty string for no card. This check has to come
    // before the lookups below, because operator[] on a map adds a missing key and would change
    // the size.
    EXPECT_EQ(counts.size(), 4u) << ::testing::PrintToString(counts);
    // 7000 draws give about 1000 for each card, with a standard deviation near 29, so 120 is about
    // four deviations. No card is expected 4000 times, with a deviation near 41.
    for (const char* shown : {"shake", "challenge", "near"}) EXPECT_NEAR(counts[shown], kDraws / 7, 120) << shown;
    EXPECT_NEAR(counts[""], kDraws * 4 / 7, 200);
}

TEST_F(PaperTipsTest, WithBothRolesOwnedTheLaterLevelOffersTheRatePromptOnceEver) {
    signIn();
    TovaRole::haveShake();
    TovaRole::haveChallenge();
    ASSERT_TRUE(TovaRole::haveGetShakeRole() && TovaRole::haveGetChallengeRole());
    KRPaperTips* paper = card(5);
    EXPECT_TRUE(TovaGlobal::getPaperLevel2());
    EXPECT_EQ(paper->shownCard(), "rate");
    // Showing the prompt sets this flag, and the 2000 draws below must then never bring up the
    // rate card again.
    EXPECT_TRUE(TovaGlobal::havePopEvaluateDlg());
    std::map<std::string, int> counts;
    for (int i = 0; i < 2000; ++i) {
        paper->flush();
        ++counts[paper->shownCard()];
    }
    EXPECT_EQ(counts.count("rate"), 0u);
    // One draw in ten is expected for each of these cards: 200 of 2000, with a standard deviation
    // near 13.
    EXPECT_NEAR(counts["near"], 200, 60);
    EXPECT_NEAR(counts["moreGame"], 200, 60);
    // The sum reaches 2000 only if no other card, such as shake or challenge, was drawn.
    EXPECT_EQ(counts["near"] + counts["moreGame"] + counts[""], 2000);

    paper->clickInPanel();  // the last card shown decides; none of them may crash without a screen
}

TEST_F(PaperTipsTest, AGoodRunIsOfferedForSharing) {
    signIn();
    KRGlobal::setGameScore(100);
    KRGlobal::saveUserScore();
    // With a best of 100, a run of 90 gets the share card and a run of 89 does not, which places
    // the limit at nine tenths of the best.
    EXPECT_EQ(card(90)->shownCard(), "share");
    KRPaperTips::resetProcessState();
    TovaGlobal::setPaperLevel2Finish();
    EXPECT_NE(card(89)->shownCard(), "share");
}

TEST_F(PaperTipsTest, TheRecommendedGameCardTakesTheIconOfTheOneGameOfferedAndOpensIt) {
    signIn();
    TovaRole::haveShake();
    TovaRole::haveChallenge();
    // With both roles owned and the rate prompt done, those cards no longer compete with the
    // recommended game in the draws.
    TovaGlobal::setHavePopEvaluateDlg();
    KRPaperTips* paper = card(0);
    // The first flush is needed because the card may still show moreGame from the round before,
    // and the loop alone would then stop without a new request. At odds of one in ten, 200 more
    // draws practically never miss it. A failed ASSERT leaves only the lambda, not the test.
    const auto untilMoreGame = [&] {
        paper->flush();  // a fresh request each time
        for (int i = 0; i < 200 && paper->shownCard() != "moreGame"; ++i) paper->flush();
        ASSERT_EQ(paper->shownCard(), "moreGame");
        EXPECT_EQ(fake().callsTo("PXAsyncGetRecommendGameList").back().args[1], "1");
    };
    eng::Sprite* anchor = paper->getSpriteByKey("moreGameIcon");
    // Counted before any reply, so an added icon shows up as exactly one more sibling.
    const size_t siblings = anchor->getParent()->getChildren().size();

    untilMoreGame();
    java().PXAsyncGetRecommendGameListCallback(lastId("PXAsyncGetRecommendGameList"), true,
                                               R"([{"gameid":41,"icon":"a"},{"gameid":42,"icon":"b"}])");
    harness.step();
    // A list of two games is not taken: no icon is added, and the tap goes out with game id 0
    // instead of 41 or 42.
    EXPECT_EQ(anchor->getParent()->getChildren().size(), siblings);
    paper->clickInPanel();
    EXPECT_EQ(fake().callsTo("PXGotoGame").back().args, std::vector<std::string>{"0"});

    untilMoreGame();
    java().PXAsyncGetRecommendGameListCallback(lastId("PXAsyncGetRecommendGameList"), true,
                                               R"([{"gameid":42,"icon":"http://example.com/icon.png"}])");
    harness.step();
    ASSERT_EQ(anchor->getParent()->getChildren().size(), siblings + 1);
    const eng::Node* icon = anchor->getParent()->getChildren().back();
    EXPECT_EQ(icon->getLocalZOrder(), anchor->getLocalZOrder() + 1);
    const eng::Size size = anchor->getContentSize();
    // The offset is measured from the anchor's position less half its size. For an anchor of 100
    // by 60, for example, the icon would sit 20 to the right and 5 up.
    EXPECT_EQ(icon->getPosition(), anchor->getPosition() + eng::Vec2(70 - size.width / 2, 35 - size.height / 2));
    EXPECT_EQ(paper->getGameId(), 42);
    paper->clickInPanel();
    EXPECT_EQ(fake().callsTo("PXGotoGame").back().args, std::vector<std::string>{"42"});
}

class PaperTipsOnScreenTest : public PaperTipsTest {
protected:
    // A result screen for a run of `score` below a stored best of 100 (nothing to share), with
    // the gift taken (no gift panel over the card).
    KRResultUI* result(int score) {
        TovaGlobal::getGift();
        harness.advanceTime(1);
        // The order matters: saveUserScore stores the current game score as the best, so 100 is
        // saved first and the run's own score is set afterwards without being saved.
        KRGlobal::setGameScore(100);
        KRGlobal::saveUserScore();
        KRGlobal::setGameScore(score);
        return show(KRResultUI::create());
    }
};

TEST_F(PaperTipsOnScreenTest, TheScreenShowsTheCardInPlaceOfThePaperAndTheTipCardWhenNothingIsOffered) {
    signIn(false);
    KRResultUI* screen = result(3);
    KRPaperTips* paper = harness.find<KRPaperTips>(screen);
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->getResultUI(), screen);
    EXPECT_EQ(paper->shownCard(), "login");
    EXPECT_FALSE(screen->getSpriteByKey("paper")->isVisible());
    EXPECT_EQ(harness.find<KRPaperTips2>(screen), nullptr);

    // Signed in with both roles and the rate prompt done: most choices offer nothing.
    signIn();
    TovaRole::haveShake();
    TovaRole::haveChallenge();
    TovaGlobal::setHavePopEvaluateDlg();
    // The loop stops at the first choice that offers nothing. The limit of 100 keeps a broken
    // choice from looping for ever, and the assertion after it tells the two endings apart.
    for (int i = 0; i < 100 && paper->isVisible(); ++i) paper->flush();
    ASSERT_FALSE(paper->isVisible());
    // The tip card was absent while the login card was up, so it is the empty choice that brings
    // it onto the screen.
    KRPaperTips2* tips = harness.find<KRPaperTips2>(screen);
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->isVisible());
    EXPECT_EQ(tips->getResultUI(), screen);
    EXPECT_NE(tips->shownTip(), "");

    // A card chosen again puts the tip card away.
    for (int i = 0; i < 100 && !paper->isVisible(); ++i) paper->flush();
    ASSERT_TRUE(paper->isVisible());
    // The tip card is hidden rather than looked up again, so the pointer found above is still the
    // one to check.
    EXPECT_FALSE(tips->isVisible());
}

TEST_F(PaperTipsTest, TheTipCardDrawsFromTheTipsOfThePlayersLevel) {
    // The early level has to come first, because nothing in the loop takes back
    // setPaperLevel2Finish.
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later);
        if (later) TovaGlobal::setPaperLevel2Finish();
        KRPaperTips2* tips = show(KRPaperTips2::create());
        std::map<std::string, int> counts;
        for (int i = 0; i < 900; ++i) {
            tips->flush();
            ++counts[tips->shownTip()];
        }
        // The names are in string order, as the map hands them out, so tip10 comes before tip2.
        // Tip5 belongs to the early level only.
        const std::vector<std::string> expected =
            later ? std::vector<std::string>{"tip1", "tip10", "tip2", "tip3", "tip4", "tip6", "tip7", "tip8", "tip9"}
                  : std::vector<std::string>{"tip1", "tip2", "tip5", "tip7"};
        std::vector<std::string> seen;
        for (const auto& [tip, n] : counts) {
            seen.push_back(tip);
            // A tip must reach half its even share: with 4 tips that is more than 112 of 900
            // draws, with 9 tips more than 50.
            EXPECT_GT(n, 900 / int(expected.size()) / 2) << tip;
        }
        EXPECT_EQ(seen, expected);
        // English device: only the English pictures of tips 9 and 10.
        EXPECT_FALSE(tips->getSpriteByKey("tip9CN")->isVisible());
        EXPECT_TRUE(tips->getSpriteByKey("tip9EN")->isVisible());
        EXPECT_FALSE(tips->getSpriteByKey("tip10CN")->isVisible());
        tips->removeFromParent();
    }
}

TEST_F(PaperTipsOnScreenTest, ATapOnTheCardCarriesOutItsActionAndAVideoRewardShowsOnTheScreen) {
    signIn(false);
    KRResultUI* screen = result(3);
    harness.stepSeconds(1);  // the entrance has ended
    KRPaperTips* paper = harness.find<KRPaperTips>(screen);
    ASSERT_NE(paper, nullptr);
    ASSERT_EQ(paper->shownCard(), "login");
    // Converted only after the entrance, so that the tap lands where the card has come to rest.
    const eng::Vec2 at = paper->convertToWorldSpace(eng::Vec2(210, 75));
    harness.tap(at);
    harness.step();
    EXPECT_EQ(childrenOf<KRPXLoginOrSignin2>(screen).size(), 1u);

    // The reward is set before the completion event, which pays it out. The balance is read in
    // between, so the checks can expect exactly 25 more in the stored gold and on the label, along
    // with one prompt.
    TovaGlobal::setAdRewardGold(25);
    const int gold = TovaGlobal::getGold();
    KRADSHelper::GetInstance()->adsEventBack(kAdsCompletedVungleVideo);
    harness.step();
    EXPECT_EQ(TovaGlobal::getGold(), gold + 25);
    EXPECT_EQ(screen->getLabelByKey("gold")->getString(), std::to_string(gold + 25));
    EXPECT_EQ(childrenOf<KRPromptDlg>(screen).size(), 1u);
}

}  // namespace
