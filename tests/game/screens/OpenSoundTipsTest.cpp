// The tap-to-continue prompt at launch: the role it shows, the first second without taps, and the
// one tap per process that leads to the main menu.
#include "screens/KROpenSoundTips.h"

#include <gtest/gtest.h>

#include "screens/KRMainUI.h"
#include "tests/game/screens/MenuTestSupport.h"

namespace {

using menutest::MenuTest;

// Checks the prompt that stands between launch and the main menu: what it shows, when it accepts a
// tap, and that one accepted tap uses it up for the process. enterPrompt() starts the game scene,
// stores it in `scene` and returns the prompt it finds there. The tests then step time around the
// one-second limit before they tap. A derived fixture repeats the tap on a very wide screen.
class OpenSoundTipsTest : public MenuTest {
protected:
    OpenSoundTipsTest() = default;
    explicit OpenSoundTipsTest(const mrtest::Harness::Options& options) : MenuTest(options) {}

    KROpenSoundTips* enterPrompt() {
        scene = enterGameScene();
        auto tips = childrenOf<KROpenSoundTips>(scene);
        EXPECT_EQ(tips.size(), 1u);
        return tips.empty() ? nullptr : tips[0];
    }
    KRGameScene* scene = nullptr;
};

TEST_F(OpenSoundTipsTest, ShowsTheCurrentRoleAndTellsThePlatformTheGameHasLoaded) {
    // Saved before the prompt is built, which picks the armature by the current role.
    TovaRole::saveCurIndex(12);
    KROpenSoundTips* tips = enterPrompt();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(calls("PXOnGameLoaded"), 1);
    eng::Armature* placeholder = tips->getArmatureByKey("role");
    // The placeholder only marks the spot: it is hidden, and the role's armature takes its parent
    // and position.
    EXPECT_FALSE(placeholder->isVisible());
    ASSERT_NE(tips->getRoleArmature(), nullptr);
    EXPECT_EQ(tips->getRoleArmature()->getArmatureName(), "AE_Role12");
    EXPECT_EQ(tips->getRoleArmature()->getPosition(), placeholder->getPosition());
    EXPECT_EQ(tips->getRoleArmature()->getParent(), placeholder->getParent());
    EXPECT_EQ(tips->getRoleArmature()->getAnimation()->getCurrentMovementID(), "AE_Role_Idle");
    EXPECT_EQ(scene->getMainMenu(), nullptr);
    EXPECT_EQ(scene->getGameLayer(), nullptr);
}

TEST_F(OpenSoundTipsTest, TapsCountAfterTheFirstSecondAndLeadToTheMainMenu) {
    KROpenSoundTips* tips = enterPrompt();
    ASSERT_NE(tips, nullptr);
    // Just short of a second, so this tap has to be ignored; the 0.2 s further down crosses the
    // limit.
    harness.stepSeconds(0.9);
    harness.tap(eng::Vec2(568, 320));
    harness.step();
    EXPECT_EQ(scene->getMainMenu(), nullptr);
    EXPECT_FALSE(harness.logged("clickInPanel"));

    harness.stepSeconds(0.2);
    ASSERT_TRUE(tips->getCanClick());
    // The accepted tap closes the prompt, and this reference keeps it alive for the check of its
    // parent.
    eng::RefPtr<KROpenSoundTips> keep(tips);
    harness.tap(eng::Vec2(568, 320));
    EXPECT_EQ(harness.countLogged("clickInPanel"), 1);
    ASSERT_NE(dynamic_cast<KRMainUI*>(scene->getMainMenu()), nullptr);
    EXPECT_NE(scene->getGameLayer(), nullptr) << "the run stands behind the menu";
    harness.step();
    EXPECT_EQ(tips->getParent(), nullptr) << "the prompt has closed";
}

TEST_F(OpenSoundTipsTest, OnlyOneTapPerProcessGetsThrough) {
    enterPrompt();
    harness.stepSeconds(1.1);
    harness.tap(eng::Vec2(568, 320));
    harness.step();
    eng::Node* menu = scene->getMainMenu();
    ASSERT_NE(menu, nullptr);

    // A second prompt in the same process, past its first second.
    KROpenSoundTips* again = KROpenSoundTips::create();
    // Created outside the game scene's own start, so the prompt has to be told which scene to act
    // on.
    again->setGameScene(scene);
    scene->addChild(again, 10);
    harness.stepSeconds(1.1);
    harness.tap(eng::Vec2(568, 320));
    harness.tap(eng::Vec2(300, 200));
    harness.step();
    // Still the one entry from the first prompt: both later taps were dropped, although the second
    // prompt had waited its second.
    EXPECT_EQ(harness.countLogged("clickInPanel"), 1);
    EXPECT_EQ(scene->getMainMenu(), menu);
    EXPECT_EQ(again->getParent(), scene);
}

class OpenSoundTipsOnAWideScreenTest : public OpenSoundTipsTest {
protected:
    static mrtest::Harness::Options wide() {
        mrtest::Harness::Options options;
        // 640 x 2520 / 1080 = 1493.3, well beyond the 1136 points of the reference layout.
        options.frameSize = eng::Size(2520, 1080);  // 21:9: 1493.3 points wide
        return options;
    }
    OpenSoundTipsOnAWideScreenTest() : OpenSoundTipsTest(wide()) {}
};

TEST_F(OpenSoundTipsOnAWideScreenTest, ATapAtTheFarRightCounts) {
    enterPrompt();
    harness.stepSeconds(1.1);
    // About 5 points from the right edge and 10 from the top, so the touch area has to cover the
    // real screen and not just the reference width.
    harness.tap(eng::Vec2(1488, 630));
    EXPECT_NE(scene->getMainMenu(), nullptr);
}

}  // namespace
