// The whole loop between runs with real taps: tap to continue, the main menu, a run, the result
// screen, play again, and home.
#include <gtest/gtest.h>

#include "gameplay/KRGameLayer.h"
#include "gameplay/KRGameUI.h"
#include "gameplay/KRPlayer.h"
#include "screens/KRMainUI.h"
#include "tests/game/screens/MenuTestSupport.h"

namespace {

using menutest::MenuTest;

// Plays two full rounds by tapping and checks at each stage which of menu, run, run interface and
// result screen the game scene holds. playUntilTheResult() works on `scene`, so a test has to
// enter the game scene and start a run before calling it. It also keeps a running count of
// submissions, which ties the rounds together.
class GameLoopTest : public MenuTest {
protected:
    void SetUp() override {
        TovaGlobal::setIsnotFirstTimePlay();  // no guide
        TovaGlobal::setGiftHavePop(true);     // no gift pop-up over the result
    }
    // One hop, then standing still until the allowance runs out; the result follows.
    KRResultUI* playUntilTheResult() {
        KRGameLayer* run = scene->getGameLayer();
        EXPECT_NE(run, nullptr);
        EXPECT_NE(scene->getGameUI(), nullptr);
        if (!run) return nullptr;
        // The hop is tapped only once the player reports ready, so the tap is not spent on the
        // run's opening.
        EXPECT_TRUE(harness.stepUntil([&] { return run->getPlayer()->isReady(); }, 180));
        harness.tap(eng::Vec2(200, 300));
        EXPECT_TRUE(harness.stepUntil([&] { return !childrenOf<KRResultUI>(scene).empty(); }, 600));
        auto screens = childrenOf<KRResultUI>(scene);
        if (screens.empty()) return nullptr;
        EXPECT_EQ(screens[0]->getLocalZOrder(), KRGameScene::kResultZOrder);
        // The fake's calls add up over the test, so the expected total is 1 after the first run
        // and 2 after the second; a run that submitted twice would fail here.
        EXPECT_EQ(calls("PXAsyncSubmitScore"), ++submissions);
        // The submission keeps a wait open, which this answer ends before the buttons are tapped.
        answerSubmit(true, "{}", 0);
        harness.stepSeconds(0.8);
        return screens[0];
    }
    KRGameScene* scene = nullptr;
    int submissions = 0;
};

TEST_F(GameLoopTest, LaunchMenuRunResultPlayAgainAndHome) {
    scene = enterGameScene();
    harness.stepSeconds(1.1);
    harness.tap(eng::Vec2(568, 320));
    auto* menu = dynamic_cast<KRMainUI*>(scene->getMainMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLocalZOrder(), KRGameScene::kMainMenuZOrder);
    harness.stepSeconds(0.5);
    tapNode(menu->getBtnByKey("startBtn"));
    harness.stepSeconds(0.35);
    EXPECT_EQ(scene->getMainMenu(), nullptr);

    KRResultUI* result = playUntilTheResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(scene->getGameLayer(), nullptr);
    tapNode(result->getBtnByKey("restartBtn"));
    harness.stepSeconds(0.45);
    EXPECT_TRUE(childrenOf<KRResultUI>(scene).empty());
    ASSERT_NE(scene->getGameUI(), nullptr);

    result = playUntilTheResult();
    ASSERT_NE(result, nullptr);
    tapNode(result->getBtnByKey("homeBtn"));
    harness.stepSeconds(0.45);
    EXPECT_TRUE(childrenOf<KRResultUI>(scene).empty());
    EXPECT_NE(dynamic_cast<KRMainUI*>(scene->getMainMenu()), nullptr);
    // Going home puts a run behind the menu again, but without its interface.
    EXPECT_NE(scene->getGameLayer(), nullptr);
    EXPECT_EQ(scene->getGameUI(), nullptr);
    EXPECT_EQ(scene->getWaitCount(), 0);
}

}  // namespace
