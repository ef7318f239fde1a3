// The game scene: preloading and first layers, wait counting, and the flow between the menu, the
// run with its HUD and the result screen.
#include "scene/KRGameScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "gameplay/KRGuideTips.h"
#include "tests/game/gameplay/RunTestSupport.h"
#include "ui/KRWaitLayer.h"

namespace {

using runtest::RunTest;

class GameSceneTest : public RunTest {
protected:
    // These tests look at the scene's own flow: no screens are plugged in.
    GameSceneTest() { KRGameScene::setScreens({}); }
    // The makers are static and outlive a test. They are cleared again because those set by the
    // tests refer to local variables.
    ~GameSceneTest() override { KRGameScene::setScreens({}); }
    // The scene as the launch layer makes it, running.
    KRGameScene* enter() {
        // The plain pointer does not keep the scene alive: the director does, once it has replaced
        // the scene. The step lets the replacement happen before the check below.
        scene = KRGameScene::create();
        EXPECT_NE(scene, nullptr);
        eng::Director::instance().replaceScene(scene);
        harness.step();
        EXPECT_EQ(harness.scene(), scene);
        return scene;
    }
    // A run whose first hop lands in a gap.
    void dieAtOnce() {
        // The caller has to script a board with an early gap and restart the run first. A failed
        // assertion here leaves this helper but not the test that called it.
        KRGameLayer* run = scene->getGameLayer();
        ASSERT_NE(run, nullptr);
        // The hop waits until the player is ready, and the 0.8 seconds afterwards give the jump
        // and the fall time to finish.
        ASSERT_TRUE(harness.stepUntil([&] { return run->getPlayer()->isReady(); }, 120));
        run->smallJump();
        harness.stepSeconds(0.8);
        ASSERT_TRUE(run->isOver());
    }
    int countLogged(const std::string& part) {
        int n = 0;
        // Adds one for a line that contains the text, however often it occurs in that line.
        for (const std::string& line : harness.logLines()) n += line.find(part) != std::string::npos;
        return n;
    }
    KRGameScene* scene = nullptr;
};

TEST_F(GameSceneTest, InitialisationPreloadsAndStandsARunBehindWhereTheMenuGoes) {
    enter();
    // Every atlas and armature of the run's content is there.
    for (const std::string& line : harness.logLines()) {
        // Any log line that names one of these assets fails the test, so the loading must pass
        // without a message about them.
        for (const char* own : {"GameImage/game0.", "GameImage/game1.", "GameImage/game2.", "GameImage/game3.",
                                "GameImage/english0.", "AE_Role", "AE_stone", "AE_Crown", "AE_Logo", "whole_role",
                                "AE_Fireworks", "AE_Random_Flash"})
            EXPECT_EQ(line.find(own), std::string::npos) << line;
    }
    EXPECT_NE(eng::ArmatureDataManager::instance().getArmatureData("AE_Role100"), nullptr);
    EXPECT_NE(eng::ArmatureDataManager::instance().getArmatureData("AE_Random_Flash"), nullptr);

    auto* background = dynamic_cast<TovaEditorBaseLayer*>(scene->getChildren().front());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getLayoutName(), "BG.xml");
    EXPECT_EQ(background->getLocalZOrder(), KRGameScene::kBackgroundZOrder);
    EXPECT_TRUE(background->isUpdateScheduled());

    KRWaitLayer* wait = scene->getWaitLayer();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->getLocalZOrder(), KRGameScene::kWaitLayerZOrder);
    EXPECT_FALSE(wait->isVisible());

    // No open-sound prompt and no menu yet: the run's scenery stands alone.
    KRGameLayer* run = scene->getGameLayer();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->getLocalZOrder(), KRGameScene::kGameLayerZOrder);
    EXPECT_EQ(run->getGameScene(), scene);
    EXPECT_EQ(run->getGameUI(), nullptr);
    EXPECT_EQ(scene->getGameUI(), nullptr);
    EXPECT_EQ(scene->getMainMenu(), nullptr);
    EXPECT_EQ(calls("PXHideUserCenter"), 1);

    // Entered through runWithScene/replaceScene: the ad networks start, the banner hides.
    EXPECT_EQ(calls("ADSInitAdmobInterstitial"), 1);
    EXPECT_EQ(calls("ADSInitVungle"), 1);
    EXPECT_EQ(calls("ADSAdmobHideBanner"), 1);
    // A value from the parameter table, which shows that the table was loaded by the time the
    // scene was entered.
    EXPECT_FLOAT_EQ(ParamHelper::getInstance()->getValueByKey("s_largeTime"), 0.4f);
}

TEST_F(GameSceneTest, WaitLayerShowsWhileWaitsAreOutstanding) {
    enter();
    KRWaitLayer* wait = scene->getWaitLayer();
    // The count goes 1, 2 and back to 1, so a single answer must not hide the layer while another
    // wait is open.
    TovaGlobal::dispatchAddWaitReturnEvent("a");
    TovaGlobal::dispatchAddWaitReturnEvent("b");
    TovaGlobal::dispatchAddHaveReturnEvent("a");
    EXPECT_EQ(scene->getWaitCount(), 1);
    EXPECT_TRUE(wait->isVisible());
    EXPECT_TRUE(wait->isBlockingTouches());
    TovaGlobal::dispatchAddHaveReturnEvent("b");
    EXPECT_EQ(scene->getWaitCount(), 0);
    EXPECT_FALSE(wait->isVisible());
    for (const char* line : {"==--->1", "==--->2", "<==---1", "<==---0"}) EXPECT_TRUE(harness.logged(line)) << line;

    // An answer with nothing outstanding drives the count below zero; the next wait only
    // brings it back to zero and shows nothing.
    TovaGlobal::dispatchAddHaveReturnEvent("late");
    EXPECT_EQ(scene->getWaitCount(), -1);
    // The log puts the count straight after its arrow, so the last dash here is the minus sign of
    // -1.
    EXPECT_TRUE(harness.logged("<==----1"));
    TovaGlobal::dispatchAddWaitReturnEvent("next");
    EXPECT_EQ(scene->getWaitCount(), 0);
    EXPECT_FALSE(wait->isVisible());

    // Loading shows the same layer without blocking touches, unlike a wait.
    TovaGlobal::dispatchShowLoadingEvent();
    EXPECT_TRUE(wait->isVisible());
    EXPECT_FALSE(wait->isBlockingTouches());
    TovaGlobal::dispatchHideLoadingEvent();
    EXPECT_FALSE(wait->isVisible());
}

TEST_F(GameSceneTest, StartShowsTheHudAndTheGuideOnTheFirstRunOnly) {
    enter();
    KRGameLayer* run = scene->getGameLayer();
    // The guide depends on this flag, which start() then clears. If it were already false the test
    // would prove nothing.
    ASSERT_TRUE(TovaGlobal::isFirtTimePlay());
    scene->start();
    KRGameUI* hud = scene->getGameUI();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(scene->getGameLayer(), run) << "the standing run is played";
    EXPECT_EQ(hud->getLocalZOrder(), KRGameScene::kGameUIZOrder);
    EXPECT_EQ(hud->getGameLayer(), run);
    EXPECT_EQ(run->getGameUI(), hud);
    EXPECT_FALSE(TovaGlobal::isFirtTimePlay());
    KRGuideTips* guide = harness.find<KRGuideTips>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getLocalZOrder(), KRGameScene::kGuideZOrder);
    // Removed by hand, so that a guide found later could only be a new one.
    guide->removeFromParent();

    scene->restart();
    EXPECT_NE(scene->getGameLayer(), nullptr);
    EXPECT_NE(scene->getGameUI(), nullptr);
    EXPECT_EQ(harness.find<KRGuideTips>(), nullptr);
    scene->home();
    EXPECT_EQ(scene->getGameUI(), nullptr);
    scene->start();
    EXPECT_EQ(harness.find<KRGuideTips>(), nullptr);
}

TEST_F(GameSceneTest, MenuScreensComeFromTheirMakersWithTheFlagsOfHome) {
    // Records the arguments of every menu request. The makers below write to it by reference, so
    // it has to live as long as they may be called.
    std::vector<std::tuple<bool, bool, int>> menus;
    int results = 0;
    KRGameScene::setScreens({nullptr,
                             [&](KRGameScene&, bool rank, bool challenge, int id) -> eng::Node* {
                                 menus.emplace_back(rank, challenge, id);
                                 return eng::Node::create();
                             },
                             [&](KRGameScene&) -> eng::Node* {
                                 ++results;
                                 return eng::Node::create();
                             }});
    enter();
    // Entering the scene asks for a menu by itself, with the flags of a plain home.
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], std::make_tuple(false, false, 0));
    ASSERT_NE(scene->getMainMenu(), nullptr);
    EXPECT_EQ(scene->getMainMenu()->getLocalZOrder(), KRGameScene::kMainMenuZOrder);

    // Cleared so that the count covers this call to home() alone. With both flags set the menu
    // still receives both, but the challenge is not logged.
    harness.clearLog();
    scene->home(true, true, 5);
    EXPECT_EQ(menus.back(), std::make_tuple(true, true, 5));
    EXPECT_EQ(countLogged("receive challengeID"), 0) << "the rank list wins";
    scene->home(false, true, 7);
    EXPECT_TRUE(harness.logged("receive challengeID = 7 #####################################"));

    // Keeps the menu alive after start() removes it, so that its missing parent can be checked.
    eng::RefPtr<eng::Node> menu(scene->getMainMenu());
    scene->start();
    EXPECT_EQ(scene->getMainMenu(), nullptr);
    EXPECT_EQ(menu->getParent(), nullptr);

    // Set before restart(), because the new run is the one that must get this board. The x is the
    // gap the first hop lands in, and 57 more tiles fill the board to 60.
    runtest::scriptBoard("oox" + std::string(57, 'o'));
    scene->restart();
    dieAtOnce();
    // The result does not appear at the moment of death. It follows within the next second, and
    // the run and its HUD are gone by then.
    EXPECT_EQ(results, 0);
    harness.stepSeconds(1.0);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(scene->getGameLayer(), nullptr);
    EXPECT_EQ(scene->getGameUI(), nullptr);
    EXPECT_FALSE(scene->isResultDue());
}

TEST_F(GameSceneTest, WithoutAResultScreenTheEndOfARunIsNotedAndPlayGoesOn) {
    enter();
    runtest::scriptBoard("oox" + std::string(57, 'o'));
    scene->restart();
    dieAtOnce();
    EXPECT_EQ(TovaGlobal::getPlayNum(), 1);
    harness.stepSeconds(1.0);
    // With no maker for the result screen, the scene keeps this flag instead, until the next start
    // clears it.
    EXPECT_TRUE(scene->isResultDue());
    EXPECT_EQ(scene->getGameLayer(), nullptr);
    EXPECT_EQ(scene->getGameUI(), nullptr);

    scene->start();  // a run stands again for the start
    EXPECT_NE(scene->getGameLayer(), nullptr);
    EXPECT_EQ(scene->getGameUI()->getGameLayer(), scene->getGameLayer());
    EXPECT_FALSE(scene->isResultDue());
}

TEST_F(GameSceneTest, OpenSoundPromptComesFirstAndLeadsHome) {
    eng::Node* prompt = nullptr;
    // The maker stores the node it returns, so the test can check where the scene put it. With a
    // prompt present, the run is not created until home() is called.
    KRGameScene::setScreens({[&](KRGameScene&) -> eng::Node* { return prompt = eng::Node::create(); }, nullptr,
                             nullptr});
    enter();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getParent(), scene);
    EXPECT_EQ(prompt->getLocalZOrder(), 0);
    EXPECT_EQ(scene->getGameLayer(), nullptr) << "the run stands once the prompt goes home";
    scene->home(false, false, 0);
    EXPECT_NE(scene->getGameLayer(), nullptr);
}

// "param.xml" shadowed by an empty table: every parameter reads 0.
class MissingParamsSceneTest : public GameSceneTest {
protected:
    void SetUp() override {
        // Drops the parameters already loaded, so that the next use reads the table again and
        // finds the empty one.
        ParamHelper::destroyInstance();
        dir_ = mrtest::makeTempDir("marblerush-params");
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before anything reads it. The path is built by plain joining and needs the
        // directory name to end with a separator.
        std::ofstream(dir_ + "param.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROWDATA></ROWDATA>";
        std::vector<std::string> paths = eng::FileUtils::instance().getSearchPaths();
        // Put first because the search paths are tried in order: the empty table is found before
        // the real one.
        paths.insert(paths.begin(), dir_);
        eng::FileUtils::instance().setSearchPaths(paths);
    }
    void TearDown() override { mrtest::removeTree(dir_); }
    std::string dir_;
};

TEST_F(MissingParamsSceneTest, EveryFirstScoreEndsTheRunAndTheResultFollows) {
    int results = 0;
    KRGameScene::setScreens({nullptr, nullptr, [&](KRGameScene&) -> eng::Node* {
                                 ++results;
                                 return eng::Node::create();
                             }});
    enter();
    for (const auto& [key, value] : ParamHelper::getInstance()->getValues()) EXPECT_EQ(value, 0.f) << key;
    scene->start();
    KRGameLayer* run = scene->getGameLayer();
    ASSERT_TRUE(harness.stepUntil([&] { return run->getPlayer()->isReady(); }, 120));
    // The guide appears on the first run and is removed before the tap, so that the tap goes to
    // the run.
    harness.find<KRGuideTips>()->removeFromParent();
    harness.tap(eng::Vec2(100, 300));
    harness.step();
    EXPECT_TRUE(run->isOver());
    // The run ends with the very first tap and the score is still 0.
    EXPECT_EQ(KRGlobal::getGameScore(), 0);
    harness.stepSeconds(1.1);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(scene->getGameLayer(), nullptr);
}

}  // namespace
