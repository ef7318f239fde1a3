// The launch layer: its scale for the screen, the logo, the advice picture in Chinese, and the
// fade to the game scene.
#include "scene/KRLaunchScene.h"

#include <gtest/gtest.h>

#include "scene/KRGameScene.h"
#include "engine/armature/Armature.h"
#include "engine/director/Director.h"
#include "engine/textures/SpriteFrameCache.h"
#include "tests/game/gameplay/RunTestSupport.h"

namespace {

// Checks the launch layer in two ways: a table of frame sizes against its scale ratio, then timed
// runs of the launch scene up to the change to the game scene. The fixture's launch() makes the
// layer the running scene and steps one frame, so the times in each test count from a layer that
// has already had that frame. logo() reaches the armature through the child named "Logo" and so
// works only while that child is attached.
TEST(LaunchScaleRatioTest, NearestCommonAspectRatioPicksTheReferenceWidth) {
    struct Case {
        eng::Size frame;
        float visibleWidth;
        float reference;
    };
    // The visible width is 640 times the frame's aspect ratio, and the ratio divides it by the
    // reference of the nearest aspect. For 2340 x 1080 that is 640 x 2.1667 = 1386.667, over 1136,
    // about 1.221; for 1080 x 1920 it is 360 / 640 = 0.5625.
    for (const Case c : {Case{{1024, 768}, 853.333f, 1024.f},   // 4:3
                         Case{{1920, 1080}, 1137.778f, 1136.f},  // 16:9 (640 x 16/9 wide)
                         Case{{2340, 1080}, 1386.667f, 1136.f},  // 19.5:9: nearest is 16:9
                         Case{{1440, 960}, 960.f, 960.f},        // 3:2
                         Case{{1080, 1920}, 360.f, 640.f},       // 9:16
                         Case{{768, 1024}, 480.f, 768.f},        // 3:4
                         Case{{640, 960}, 426.667f, 640.f}}) {   // 2:3
        SCOPED_TRACE(::testing::Message() << c.frame.width << "x" << c.frame.height);
        mrtest::Harness::Options options;
        options.frameSize = c.frame;
        // The frame size is a constructor option, so each case needs its own harness.
        mrtest::Harness h(options);
        EXPECT_NEAR(eng::Director::instance().getVisibleSize().width, c.visibleWidth, 0.01f);
        EXPECT_NEAR(KRLaunchScene::getScaleRatio(), c.visibleWidth / c.reference, 1e-4f);
    }
}

class LaunchSceneTest : public runtest::RunTest {
protected:
    // The screens are static state of the game scene and would outlast the test if they were not
    // emptied here.
    ~LaunchSceneTest() override { KRGameScene::setScreens({}); }
    KRLaunchScene* launch() {
        eng::Director::instance().replaceScene(KRLaunchScene::createScene());
        harness.step();
        return harness.find<KRLaunchScene>();
    }
    eng::Armature* logo(KRLaunchScene* layer) {
        return dynamic_cast<eng::Armature*>(layer->getChildByName("Logo")->getChildByName("ArmLogo"));
    }
    bool inGameScene() { return dynamic_cast<KRGameScene*>(harness.scene()) != nullptr; }
};

TEST_F(LaunchSceneTest, LogoFadesInPlaysWithItsSoundAndLeadsToTheGameScene) {
    KRLaunchScene* layer = launch();
    ASSERT_NE(layer, nullptr);
    eng::Node* logoLayer = layer->getChildByName("Logo");
    ASSERT_NE(logoLayer, nullptr);
    EXPECT_TRUE(logoLayer->isCascadeOpacityEnabled());
    EXPECT_LT(logoLayer->getOpacity(), 20) << "one frame into the 0.3 s fade-in";
    eng::Armature* arm = logo(layer);
    ASSERT_NE(arm, nullptr);
    EXPECT_FLOAT_EQ(arm->getScale(), 0.853f);
    // The centre of the 1136 x 640 layout, lowered by 36 points scaled like the logo: 320 - 30.7 =
    // 289.3.
    EXPECT_EQ(arm->getPosition(), eng::Vec2(568, 320 - 36 * 0.853f));

    // At 60 frames a second the 0.3 s fade takes 18 frames. launch() ran the first and these bring
    // the count to 17, so the next single step has to reach full opacity.
    harness.step(16);
    EXPECT_LT(logoLayer->getOpacity(), 255);
    harness.step();
    EXPECT_EQ(logoLayer->getOpacity(), 255);
    EXPECT_EQ(arm->getAnimation()->getCurrentMovementID(), "vuzurir");
    eng::Bone* line = arm->getBone("lineTxt");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getDisplayIndex(), 1) << "the English line";
    EXPECT_EQ(line->getDisplayFrame(1), eng::SpriteFrameCache::instance().getSpriteFrameByName("PX_VuzUrIr/lineTxt_en.png"));
    EXPECT_EQ(effectsPlayed("SoundFiles/shanping.mp3"), 0);
    // The sound comes 0.45 s into the movement, not at its start; the two extra frames absorb
    // rounding of the frame times.
    harness.stepSeconds(0.45 + 2 * mrtest::Harness::kFrame);
    EXPECT_EQ(effectsPlayed("SoundFiles/shanping.mp3"), 1);

    // The movement lasts 1.5 s; then a 0.5 s fade through white to the game scene.
    ASSERT_TRUE(harness.stepUntil([&] { return inGameScene(); }, 240));
    EXPECT_EQ(harness.find<KRLaunchScene>(), nullptr);
    EXPECT_FALSE(eng::ArmatureDataManager::instance().isFileRegistered(KRLaunchScene::kAnimationFile))
        << "the launch resources go with the launch layer";
}

TEST_F(LaunchSceneTest, OnlyACompletedLogoMovementMovesOn) {
    KRLaunchScene* layer = launch();
    // Past the 0.3 s fade-in, so the logo's own movement is under way and is replaced well before
    // its end.
    harness.stepSeconds(0.35);
    logo(layer)->getAnimation()->play("vuzurir", -1, 1);  // looping: starts and loop ends only
    harness.stepSeconds(5);
    EXPECT_FALSE(inGameScene());
    EXPECT_NE(harness.find<KRLaunchScene>(), nullptr);
}

TEST_F(LaunchSceneTest, InChineseTheAdviceFollowsTheLogo) {
    // The language has to be set before initData(), and the assertion below confirms that the
    // helper took it up.
    PlatformFake::instance().setText("PXGetLanguage", "zh_CN");
    KRGameHelper::initData();
    ASSERT_TRUE(KRGameHelper::isChineseLanguage());
    KRLaunchScene* layer = launch();
    // Holds the layer beyond the change of scene, as the pointer is used in code that runs while
    // scenes are stepped.
    eng::RefPtr<KRLaunchScene> keep(layer);
    harness.stepSeconds(0.3);
    EXPECT_EQ(logo(layer)->getBone("lineTxt")->getDisplayIndex(), 0) << "the Chinese line as drawn";
    ASSERT_TRUE(harness.stepUntil([&] { return logo(layer)->getAnimation()->isComplete(); }, 200));
    harness.step();
    // The advice is found as the last child, so it has to be the newest one when this is read.
    eng::Node* advice = layer->getChildren().back();
    EXPECT_NE(advice, layer->getChildByName("Logo"));
    EXPECT_TRUE(advice->isCascadeOpacityEnabled());
    EXPECT_EQ(advice->getOpacity(), 0);
    harness.stepSeconds(0.35);
    EXPECT_EQ(layer->getChildByName("Logo"), nullptr) << "the logo faded out and went";
    harness.stepSeconds(0.2);
    EXPECT_EQ(advice->getOpacity(), 255);
    EXPECT_FALSE(inGameScene());
    // With the 0.55 s already stepped this makes 2.45 s, in which the advice must still hold the
    // scene back.
    harness.stepSeconds(1.9);
    EXPECT_FALSE(inGameScene());
    ASSERT_TRUE(harness.stepUntil([&] { return inGameScene(); }, 60));
}

}  // namespace
