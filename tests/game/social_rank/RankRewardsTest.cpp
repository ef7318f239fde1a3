// The rewards claimed when the rank panel opens: which notices appear in which order, when the
// list shows, and the fresh-week scene after a weekly notice.
#include <gtest/gtest.h>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "social/KRRankBonus.h"
#include "social/KRScoreException.h"
#include "social/RankWeekPanel.h"
#include "tests/game/social_rank/RankPanelTestSupport.h"

namespace {

using namespace ranktest;

// Checks the chain that follows the rewards answer: a daily or zero-score notice, the weekly list,
// then the fresh-week scene, with the rank list held back until the chain allows it. A table gives
// the two reward blocks and the expected stages; the fixture opens the panel, identifies the one
// open notice and closes it to reach the next stage. A closed notice stays a child of the panel
// during its exit, so the lookup skips closing ones.
enum class Notice { None, Daily, ScoreZero, WeekList };

// Turns the value into text so that a failed comparison prints a readable name.
const char* nameOf(Notice n) {
    switch (n) {
        case Notice::None: return "none";
        case Notice::Daily: return "daily notice";
        case Notice::ScoreZero: return "zero-score notice";
        case Notice::WeekList: return "weekly list";
    }
    // Reached only by a value outside the enum; with no default case, compilers can warn when an
    // enumerator is not handled.
    return "?";
}

// What the panel shows after the rewards arrived, then after each close of the open notice.
struct Stage {
    Notice open;
    bool listShown;
    bool freshWeek;
};

struct RewardCase {
    const char* name;
    // An empty Block leaves its key out of the answer, which is a different case from a present
    // block with 0 credits.
    Block daily;
    Block weekly;
    // The first entry is the state after the answer and each further one follows a close, so three
    // entries mean two closes.
    std::vector<Stage> stages;
};

class RankRewardsTest : public RankPanelTest {
protected:
    RankRewardsTest() {
        // The fresh-week scene shows the current role's armature, so its data is loaded before a
        // panel opens.
        const std::string armature = TovaRole::getCurRole()->armature;
        eng::ArmatureDataManager::instance().addArmatureFileInfo(
            "", "", KRGameHelper::rResouceArmName("Armature/" + armature));
    }

    KRRankPanel* openWithRewards(const Block& daily, const Block& weekly) {
        signIn();
        // The current list leaves the player out, so the rules dialog does not open by itself
        // among the notices. The past week has five entries with the player last.
        KRRankPanel* panel = openWithList(100, users(3), awardsJson(daily, weekly, users(5, 4)));
        harness.stepSeconds(0.3);  // the notice's entrance
        return panel;
    }

    // The notice open on the panel (closing ones excluded).
    Notice openNotice(KRRankPanel* panel) {
        Notice found = Notice::None;
        int count = 0;
        for (eng::Node* child : panel->getChildren()) {
            if (auto* daily = dynamic_cast<KRRankBonus*>(child); daily && !daily->isClosing()) {
                found = Notice::Daily;
                ++count;
            } else if (auto* zero = dynamic_cast<KRScoreException*>(child); zero && !zero->isClosing()) {
                found = Notice::ScoreZero;
                ++count;
            } else if (auto* list = dynamic_cast<RankWeekPanel*>(child); list && !list->isClosing()) {
                found = Notice::WeekList;
                ++count;
            }
        }
        // Every open notice is counted, not just the last one found, so two at once fail here.
        EXPECT_LE(count, 1) << "one notice at a time";
        return found;
    }

    void closeOpenNotice(KRRankPanel* panel) {
        for (eng::Node* child : panel->getChildren())
            if (auto* layer = dynamic_cast<TovaEditorBaseLayer*>(child)) {
                eng::Sprite* ok = layer->getBtnByKey("okBtn");
                // Rows are passed over even if they have a button under this key, so the tap lands
                // on a notice.
                if (ok && !dynamic_cast<KRRankUser*>(child)) {
                    tapNode(ok);
                    // The tap can add the next notice to the children being walked, so the loop
                    // must end here.
                    break;
                }
            }
        harness.stepSeconds(0.3);  // the exit, and the next notice's entrance
    }
};

TEST_F(RankRewardsTest, NoticesFollowTheRewardCombination) {
    // The list shows at once unless a weekly step is still to come. Weekly credits of 0 open no
    // weekly list; they lead to the fresh-week scene after a zero-score notice, but not after a
    // daily one with credits.
    const RewardCase cases[] = {
        {"daily 0 alone", {true, 3, 0}, {}, {{Notice::ScoreZero, true, false}, {Notice::None, true, false}}},
        {"daily 0 and weekly 0", {true, 3, 0}, {true, 2, 0},
         {{Notice::ScoreZero, false, false}, {Notice::None, false, true}}},
        {"daily 50 and weekly 0", {true, 3, 50}, {true, 2, 0},
         {{Notice::Daily, true, false}, {Notice::None, true, false}}},
        {"daily 50 and weekly 300", {true, 3, 50}, {true, 2, 300},
         {{Notice::Daily, false, false}, {Notice::WeekList, false, false}, {Notice::None, false, true}}},
        {"weekly 300 alone", {}, {true, 2, 300}, {{Notice::WeekList, false, false}, {Notice::None, false, true}}},
        {"nothing", {}, {}, {{Notice::None, true, false}}},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.name);
        KRRankPanel* panel = openWithRewards(c.daily, c.weekly);
        for (size_t i = 0; i < c.stages.size(); ++i) {
            SCOPED_TRACE("stage " + std::to_string(i));
            if (i > 0) closeOpenNotice(panel);
            const Stage& expected = c.stages[i];
            EXPECT_STREQ(nameOf(openNotice(panel)), nameOf(expected.open));
            EXPECT_EQ(panel->isListShown(), expected.listShown);
            EXPECT_EQ(panel->getFreshWeekNode() != nullptr, expected.freshWeek);
        }
        if (c.stages.back().freshWeek) {
            // Outlasts the scene, whose end is the only thing that shows the list in these cases.
            harness.stepSeconds(3.0);
            EXPECT_EQ(panel->getFreshWeekNode(), nullptr);
            EXPECT_TRUE(panel->isListShown()) << "shown when the fresh-week scene ends";
        }
        // Each case starts without the panel of the one before.
        panel->removeFromParent();
        harness.step();
    }
}

TEST_F(RankRewardsTest, DailyNoticeShowsRankAndCreditsWithTheCoinSound) {
    // Sounds from before the opening must not count as the coin.
    harness.audio().clear();
    KRRankPanel* panel = openWithRewards({true, 3, 50}, {true, 2, 300});
    auto* notice = harness.find<KRRankBonus>(panel);
    ASSERT_NE(notice, nullptr);
    // Both blocks are present, so this also checks that the daily notice comes before the weekly
    // list.
    EXPECT_FALSE(notice->isWeekly());
    EXPECT_EQ(notice->getLayoutName(), "RankDayBonus_EN.xml");
    EXPECT_EQ(notice->getLabelByKey(KRRankBonus::kRankKey)->getString(), "3");
    EXPECT_EQ(notice->getLabelByKey(KRRankBonus::kCreditKey)->getString(), "50");
    bool coin = false;
    for (const auto& call : harness.audio().callsOf(eng::AudioCall::Kind::PlayEffect))
        coin = coin || call.path == TovaSound::getInstance()->sounds().at(SOUND_COIN);
    EXPECT_TRUE(coin);
}

TEST_F(RankRewardsTest, WeeklyListIsCentredWithTheCreditsAndThePastWeek) {
    KRRankPanel* panel = openWithRewards({}, {true, 2, 300});
    auto* list = harness.find<RankWeekPanel>(panel);
    ASSERT_NE(list, nullptr);
    // A 736 x 550 layout centred in 1136 x 640 starts at (200, 45).
    EXPECT_EQ(list->getPosition(), eng::Vec2((1136.f - 736.f) / 2.f, (640.f - 550.f) / 2.f));
    EXPECT_EQ(list->getLabelByKey(RankWeekPanel::kCredit)->getString(), "300");
    // Five is the size of the past week; the current ranking has three entries.
    EXPECT_EQ(list->getRanking().size(), 5u);
}

TEST_F(RankRewardsTest, FreshWeekSceneShowsTheCurrentRoleAndBothTips) {
    KRRankPanel* panel = openWithRewards({}, {true, 2, 0});
    closeOpenNotice(panel);
    eng::Node* scene = panel->getFreshWeekNode();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getPosition(), eng::Vec2(568.f, 320.f));
    std::vector<std::string> texts;
    bool role = false;
    for (eng::Node* child : scene->getChildren()) {
        if (auto* armature = dynamic_cast<eng::Armature*>(child)) {
            // The name and the running movement must both match, so the right role standing idle
            // would fail.
            role = armature->getName() == TovaRole::getCurRole()->armature &&
                   armature->getAnimation()->getCurrentMovementID() == KRRankPanel::kFreshWeekMovement;
        } else if (auto* label = dynamic_cast<eng::Label*>(child)) {
            texts.push_back(label->getString());
            EXPECT_EQ(label->getColor(), eng::Color3B(0, 0, 0));
        }
    }
    EXPECT_TRUE(role);
    // Compares the order too: the texts are collected in the order of the scene's children.
    EXPECT_EQ(texts, (std::vector<std::string>{"A new weekly ranking has begun.", "Play now and take first place!"}));
}

TEST_F(RankRewardsTest, ANoticeClosedTwiceMovesTheSequenceOnOnce) {
    KRRankPanel* panel = openWithRewards({true, 3, 50}, {true, 2, 300});
    auto* notice = harness.find<KRRankBonus>(panel);
    ASSERT_NE(notice, nullptr);
    notice->close();
    // A second request to close the same notice before any frame has passed. If it counted, the
    // sequence would skip ahead to the fresh-week scene.
    notice->clickOutPanel();
    harness.step();
    int lists = 0;
    // Counts closing lists as well, so one that was opened and dismissed at once would still be
    // noticed.
    for (eng::Node* child : panel->getChildren()) lists += dynamic_cast<RankWeekPanel*>(child) != nullptr;
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(panel->getFreshWeekNode(), nullptr) << "the fresh-week scene waits for the weekly list";
}

TEST_F(RankRewardsTest, FailedRewardRequestShowsTheListAndNoNotice) {
    signIn();
    KRRankPanel* panel = openPanel();
    // The rank list is left unanswered, so the list's visibility depends on the rewards answer
    // alone, even a failed one.
    answerAwards("", false);
    harness.stepSeconds(0.3);
    EXPECT_TRUE(panel->isListShown());
    EXPECT_EQ(openNotice(panel), Notice::None);
}

}  // namespace
