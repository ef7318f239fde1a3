// The rules dialog: the rewards of the player's rank, the next better rank or the first place's
// crown, the payout times filled into the layout's texts, and answers after it closed.
#include <gtest/gtest.h>

#include "social/KRRankRules.h"
#include "tests/game/social_rank/RankTestSupport.h"

namespace {

using namespace ranktest;

// Opens the rules dialog for a chosen rank, answers its requests by hand and reads the labels
// back. The rewards of the player's own rank are requested at every rank used here, those of the
// next better rank only below first place, and each answer fills its own part of the layout. The
// layout's texts are formats that stay hidden until the payout times have filled them.
const char* const kAwardJson =
    R"({"daily":{"1100":50,"1101":1},"weekly":{"1100":300},"rewardTime":{"hour":21,"minute":5,"week":9,"day":1}})";
// Rank 4 is the target for a player at rank 5. All its numbers differ from the player's own
// rewards, so mixed-up labels would show.
const char* const kBetterJson =
    R"({"daily":{"ranking":4,"rewards":{"1100":80}},"weekly":{"ranking":4,"rewards":{"1100":500}}})";

class RankRulesTest : public RankTest {
protected:
    KRRankRules* openRules(int rank) {
        KRRankRules* rules = KRRankRules::create(rank);
        EXPECT_NE(rules, nullptr);
        screen->addChild(rules, 9999);
        harness.step();
        return rules;
    }
    // Goes to the latest request of its kind, and the step lets the dialog handle it before the
    // test reads a label.
    void answerAward(bool ok, const std::string& json) {
        java().PXAsyncGetRankingAwardCallback(fake().lastRequestId("PXAsyncGetRankingAward"), ok, json);
        harness.step();
    }
    void answerBetter(bool ok, bool better, const std::string& json) {
        java().PXAsyncGetRankingBetterAwardCallback(fake().lastRequestId("PXAsyncGetRankingBetterAward"), ok, better,
                                                    json);
        harness.step();
    }
    static std::string text(KRRankRules* rules, const char* key) { return rules->getLabelByKey(key)->getString(); }
    static bool targetShown(KRRankRules* rules) { return rules->getLayerByKey(KRRankRules::kTargetLayer)->isVisible(); }
};

TEST_F(RankRulesTest, FirstPlaceShowsTheCrownAndAsksForNoBetterRank) {
    KRRankRules* rules = openRules(1);
    EXPECT_EQ(rules->getLayoutName(), "RankRules_EN.xml");
    EXPECT_EQ(text(rules, KRRankRules::kCurRank), "1");
    EXPECT_EQ(fake().countOf("PXAsyncGetRankingBetterAward"), 0u);
    ASSERT_EQ(fake().callsTo("PXAsyncGetRankingAward").size(), 1u);
    // The second argument is the rank, recorded as text.
    EXPECT_EQ(fake().callsTo("PXAsyncGetRankingAward")[0].args.at(1), "1");
    EXPECT_TRUE(rules->getSpriteByKey(KRRankRules::kFirst)->isVisible());
    EXPECT_FALSE(targetShown(rules));
}

TEST_F(RankRulesTest, RewardsAndPayoutTimesFillTheLayoutTextsWithWeekdayNineAsSaturday) {
    KRRankRules* rules = openRules(1);
    answerAward(true, kAwardJson);
    // The labels take the amount under 1100; the 1 under 1101 must not end up here.
    EXPECT_EQ(text(rules, KRRankRules::kCurDay), "50");
    EXPECT_EQ(text(rules, KRRankRules::kCurWeek), "300");
    // Minute 5 has to be padded to two digits, giving 21:05 and not 21:5.
    EXPECT_EQ(text(rules, KRRankRules::kDayDesc), "Daily rewards are paid at 21:05 every day.");
    // The answer's week value is 9, beyond a seven-day count, and must still give a weekday name.
    EXPECT_EQ(text(rules, KRRankRules::kWeek1Desc), "Weekly rewards are paid on Sat. each week.");
    EXPECT_EQ(text(rules, KRRankRules::kWeek2Desc), "A new weekly ranking starts after the payout on Sat.");
    EXPECT_TRUE(rules->getLabelByKey(KRRankRules::kDayDesc)->isVisible());
}

TEST_F(RankRulesTest, FailedRewardAnswerKeepsTheLayoutTexts) {
    KRRankRules* rules = openRules(3);
    // Read before the answer, so that the comparison proves the failed answer left the format
    // alone.
    const std::string dayDesc = text(rules, KRRankRules::kDayDesc);
    // The JSON itself is valid, so only the failure flag can keep its values out of the labels.
    answerAward(false, kAwardJson);
    EXPECT_EQ(text(rules, KRRankRules::kCurDay), "0");
    EXPECT_EQ(text(rules, KRRankRules::kDayDesc), dayDesc);
    EXPECT_NE(dayDesc.find("%s"), std::string::npos);
    // The unfilled formats are not shown to the player.
    for (const char* key : {KRRankRules::kDayDesc, KRRankRules::kWeek1Desc, KRRankRules::kWeek2Desc})
        EXPECT_FALSE(rules->getLabelByKey(key)->isVisible()) << key;
}

TEST_F(RankRulesTest, BelowTheFirstPlaceTheBetterRankIsShownOnlyWhenItExists) {
    struct Case {
        bool ok;
        bool better;
        bool targetShown;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("ok ") + (c.ok ? "1" : "0") + ", better " + (c.better ? "1" : "0"));
        KRRankRules* rules = openRules(5);
        EXPECT_FALSE(rules->getSpriteByKey(KRRankRules::kFirst)->isVisible());
        ASSERT_GE(fake().countOf("PXAsyncGetRankingBetterAward"), 1u);
        // Each pass adds a request, so the last call is the one made by the dialog just opened.
        EXPECT_EQ(fake().callsTo("PXAsyncGetRankingBetterAward").back().args.at(1), "5");
        answerBetter(c.ok, c.better, kBetterJson);
        EXPECT_EQ(targetShown(rules), c.targetShown);
        if (c.targetShown) {
            EXPECT_EQ(text(rules, KRRankRules::kTargetRank), "4");
            EXPECT_EQ(text(rules, KRRankRules::kTargetDay), "80");
            EXPECT_EQ(text(rules, KRRankRules::kTargetWeek), "500");
        }
        rules->removeFromParent();
    }
}

TEST_F(RankRulesTest, ClosedRulesTakeTheirLateAnswersSafely) {
    KRRankRules* rules = openRules(5);
    // The entrance has to finish before the close button is tapped.
    harness.stepSeconds(0.3);  // the entrance
    tapNode(rules->getBtnByKey(KRRankRules::kCloseBtn));
    harness.stepSeconds(0.5);
    EXPECT_EQ(harness.find<KRRankRules>(), nullptr);
    // Both requests were left open by the close. The dialog is no longer on the screen, so only
    // the number of pending requests is checked afterwards, not its labels.
    answerAward(true, kAwardJson);
    answerBetter(true, true, kBetterJson);
    EXPECT_EQ(KRIosAndroid::GetInstance()->pendingRequestCount(), 0u);
}

}  // namespace
