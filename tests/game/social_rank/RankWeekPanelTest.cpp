// Last week's final ranking: rows one per frame, the own row highlighted, the pre-scroll that
// brings it into view, dragging anywhere, and the reports to the opener.
#include <gtest/gtest.h>

#include "social/RankWeekPanel.h"
#include "social/RankWeekPanel_cell.h"
#include "tests/game/social_rank/RankTestSupport.h"

namespace {

using namespace ranktest;

class RankWeekPanelTest : public RankTest {
protected:
    // Sends the ranking through the platform bridge and back as JSON, then opens the panel on what
    // was parsed. No frame runs after the panel is added, so a test sees it before its first row
    // is built.
    RankWeekPanel* openList(const std::vector<std::string>& ranking, int credits = 300) {
        RankInfo parsed;
        // The ranking as the platform sends it, read the way the facade reads it.
        KRIosAndroid::GetInstance()->PXAsyncRankList([&parsed](bool, bool, const RankInfo& info) { parsed = info; });
        java().PXAsyncRankListCallback(fake().lastRequestId("PXAsyncRankList"), true, false,
                                       rankListJson(0, ranking));
        // The answer has to be in before initInfos reads parsed.
        harness.step();
        RankWeekPanel* list = RankWeekPanel::create();
        EXPECT_NE(list, nullptr);
        list->initInfos(parsed.ranks, credits);
        list->setPosition(200, 45);
        screen->addChild(list, 9999);
        return list;
    }
};

TEST_F(RankWeekPanelTest, PreScrollBringsTheOwnRowIntoViewFromTheFourthPlace) {
    signIn();
    struct Case {
        int myIndex;
        // The offset grows by one row height of 80 for each place past index 3: index 4 gives (4 -
        // 3) * 80 = 80 and index 10 gives 7 * 80 = 560.
        float y;
    } cases[] = {{-1, 0.f}, {0, 0.f}, {2, 0.f}, {3, 0.f}, {4, 80.f}, {10, 560.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myIndex);
        RankWeekPanel* list = openList(users(12, c.myIndex));
        EXPECT_FLOAT_EQ(list->getListContainer()->getPositionY(), c.y);
        list->removeFromParent();
    }
}

TEST_F(RankWeekPanelTest, BuildsOneRowPerFrameWithTheOwnRowHighlighted) {
    signIn();
    RankWeekPanel* list = openList(users(3, 1));
    EXPECT_EQ(list->getContentSize(), eng::Size(736, 550));
    for (unsigned frame = 1; frame <= 3; ++frame) {
        harness.step();
        EXPECT_EQ(list->getRows().size(), frame);
    }
    for (size_t i = 0; i < 3; ++i) {
        RankWeekPanel_cell* cell = list->getRows()[i];
        // Rows go downwards in steps of 80: the first is at y = 640 - 140 - 80 = 420, the next at
        // 340 and the third at 260.
        EXPECT_EQ(cell->getPosition(), eng::Vec2(42.f, 640.f - 140.f - float(i + 1) * 80.f));
        EXPECT_EQ(cell->getWeekPanel(), list);
        EXPECT_EQ(cell->isOwnRow(), i == 1);
        EXPECT_EQ(cell->getSpriteByKey(RankWeekPanel_cell::kMyNameBack)->isVisible(), i == 1);
        EXPECT_EQ(cell->getLabelByKey(RankWeekPanel_cell::kOtherName)->isVisible(), i != 1);
        EXPECT_EQ(cell->getLabelByKey(RankWeekPanel_cell::kRank)->getString(), std::to_string(i + 1));
    }
    RankWeekPanel_cell* mine = list->getRows()[1];
    // The own name sits one step above its background, which would otherwise be able to cover it.
    EXPECT_EQ(mine->getLabelByKey(RankWeekPanel_cell::kMyName)->getLocalZOrder(),
              mine->getSpriteByKey(RankWeekPanel_cell::kMyNameBack)->getLocalZOrder() + 1);
    EXPECT_EQ(mine->getLabelByKey(RankWeekPanel_cell::kMyName)->getString(), "player");
    // Row heights less the visible strip: 240 - 196 = 44.
    EXPECT_EQ(list->getScrollMax(), 3.f * 80.f - 0.8f * 245.f);
}

TEST_F(RankWeekPanelTest, EmptyRankingStillShowsTheCredits) {
    RankWeekPanel* list = openList({}, 300);
    harness.step(3);
    EXPECT_TRUE(list->getRows().empty());
    EXPECT_EQ(list->getLabelByKey(RankWeekPanel::kCredit)->getString(), "300");
    // The limit stops at 0 here; the formula for filled lists would give 0 - 196, a negative
    // range.
    EXPECT_EQ(list->getScrollMax(), 0.f);
}

TEST_F(RankWeekPanelTest, DragsAnywhereOnThePanel) {
    RankWeekPanel* list = openList(users(12));
    // Twelve rows at one per frame are complete after 13 steps.
    harness.step(13);
    harness.touchDown({568, 120});  // below the strip
    harness.touchMove({568, 150});
    harness.touchMove({568, 170});
    // While the finger is down the list follows it one to one: from 120 to 170 is 50.
    EXPECT_FLOAT_EQ(list->getListContainer()->getPositionY(), 50.f);
    harness.touchUp({568, 170});
    harness.stepSeconds(0.6);
    // After the release the list runs on by 20 times the last move, which was 170 - 150 = 20, so
    // 400 is added to the 50. The end at 450 is below the scroll limit of 12 * 80 - 196 = 764, so
    // no clamping enters the result.
    EXPECT_FLOAT_EQ(list->getListContainer()->getPositionY(), 50.f + 20.f * 20.f);
}

TEST_F(RankWeekPanelTest, OkButtonReportsMinusOneThenZero) {
    RankWeekPanel* list = openList(users(2));
    harness.step(3);
    tapNode(list->getBtnByKey(RankWeekPanel::kOkBtn));
    // The order matters to the opener: -1 comes first and tells the button from a tap outside,
    // which sends the closing 0 alone.
    ASSERT_EQ(screen->messages.size(), 2u);
    EXPECT_EQ(screen->messages[0], std::make_pair(static_cast<TovaEditorBaseLayer*>(list), -1));
    EXPECT_EQ(screen->messages[1], std::make_pair(static_cast<TovaEditorBaseLayer*>(list), 0));
    harness.step(2);
    EXPECT_EQ(harness.find<RankWeekPanel>(), nullptr);
}

TEST_F(RankWeekPanelTest, TapOutsideTheBoardClosesWithOneReport) {
    RankWeekPanel* list = openList(users(2));
    // The panel is 736 x 550 at (200, 45), so this point is its centre: 200 + 368 and 45 + 275.
    harness.tap({568, 320});
    harness.step();
    EXPECT_TRUE(screen->messages.empty()) << "inside the board";
    // Left of the panel, whose edge is at x = 200.
    harness.tap({100, 320});
    harness.step();
    ASSERT_EQ(screen->messages.size(), 1u);
    EXPECT_EQ(screen->messages[0], std::make_pair(static_cast<TovaEditorBaseLayer*>(list), 0));
    harness.step(2);
    EXPECT_EQ(harness.find<RankWeekPanel>(), nullptr);
}

}  // namespace
