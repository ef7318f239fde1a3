// Dialogs: mask, stepped entrance and exit, centring, tap-outside close, shared visibility.
#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "roles/TovaSound.h"
#include "tests/game/ui/RecordingLayer.h"
#include "tests/game/ui/UiTestSupport.h"
#include "ui/KRBaseDlg.h"

namespace {

using uitest::RecordingLayer;
using uitest::UiTest;

class TestDlg : public KRBaseDlg {
public:
    using KRBaseDlg::KRBaseDlg;
    static TestDlg* make(const std::string& layout) {
        return eng::initAutoreleased(new TestDlg(layout));
    }
    void clickInPanel() override { ++panelTaps; }
    int panelTaps = 0;
};

class DialogTest : public UiTest {
protected:
    void SetUp() override {
        TovaSound::init();
        // The opening screen (full screen, passes touches on) and a 400 x 300 dialog.
        content.write("TovaEditor/UIEditorDesc.xml",
                      "<ROWDATA><ROW name=\"Screen.xml\" width=\"1136\" height=\"640\"/>"
                      "<ROW name=\"Dlg.xml\" width=\"400\" height=\"300\"/></ROWDATA>");
        content.write("TovaEditor/Screen.xml", "<ROWDATA><ROW type=\"layer\" layer=\"0\"/></ROWDATA>");
        content.write("TovaEditor/Dlg.xml", "<ROWDATA><ROW type=\"layer\" layer=\"0\"/></ROWDATA>");
        screen = RecordingLayer::make("Screen.xml", PassThrough);
        harness.scene()->addChild(screen);
    }
    TestDlg* open(const std::string& layout = "Dlg.xml") {
        TestDlg* dlg = TestDlg::make(layout);
        screen->addChild(dlg, 9999);
        return dlg;
    }
    RecordingLayer* screen = nullptr;
};

TEST_F(DialogTest, EntranceAddsTheMaskAndPopsIn) {
    harness.audio().clear();
    TestDlg* dlg = open();
    EXPECT_EQ(dlg->getSwallow(), SwallowAll);
    const auto effects = harness.audio().callsOf(eng::AudioCall::Kind::PlayEffect);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].path, "SoundFiles/Eff_Uiopen.mp3");
    EXPECT_EQ(dlg->getScale(), 0.f);
    eng::LayerColor* mask = dlg->getMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getParent(), nullptr);
    EXPECT_FALSE(mask->isVisible());
    EXPECT_EQ(mask->getContentSize(), eng::Size(2272, 1280));
    EXPECT_EQ(mask->getPosition(), eng::Vec2(-1136, -640));
    EXPECT_EQ(mask->getColor(), eng::Color3B(40, 40, 40));

    harness.step();
    EXPECT_EQ(mask->getParent(), screen);
    EXPECT_EQ(mask->getLocalZOrder(), KRBaseDlg::kMaskZOrder);
    harness.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(dlg->getScale(), 1.16f);
    EXPECT_TRUE(mask->isVisible());
    EXPECT_EQ(mask->getOpacity(), 216);
}

TEST_F(DialogTest, DesignRectangleIsCentredInTheParent) {
    screen->setPosition(100, 50);
    TestDlg* dlg = open();
    harness.step();
    // Screen centre (568, 320) is (468, 270) in the parent.
    EXPECT_EQ(dlg->getPosition(), eng::Vec2(268, 120));
    EXPECT_FLOAT_EQ(dlg->getAnchorPoint().x, 200.f / 1136.f);
    EXPECT_FLOAT_EQ(dlg->getAnchorPoint().y, 150.f / 640.f);
    harness.stepSeconds(0.5);
    // Scaled about its own centre: the rectangle's centre stays on the screen centre.
    EXPECT_EQ(dlg->convertToWorldSpace(eng::Vec2(200, 150)), eng::Vec2(568, 320));
}

TEST_F(DialogTest, TapInsideDoesNothingTapOutsideClosesWithTheExit) {
    TestDlg* dlg = open();
    eng::RefPtr<TestDlg> keep(dlg);
    harness.stepSeconds(0.5);
    harness.tap({568, 320});  // empty area of the dialog
    harness.stepSeconds(0.5);
    EXPECT_EQ(dlg->panelTaps, 1);
    EXPECT_EQ(dlg->getParent(), screen);

    eng::RefPtr<eng::LayerColor> mask(dlg->getMask());
    harness.tap({20, 20});
    harness.stepSeconds(0.1);
    EXPECT_EQ(dlg->getParent(), screen);  // still popping out
    EXPECT_LT(dlg->getScale(), 1.16f);
    harness.stepSeconds(0.3);
    EXPECT_EQ(dlg->getParent(), nullptr);
    EXPECT_EQ(mask->getParent(), nullptr);
    EXPECT_EQ(dlg->getScale(), 0.5f);
    // No touch ever reached the screen below, inside or outside the dialog.
    EXPECT_TRUE(screen->events.empty());
}

TEST_F(DialogTest, TwoDialogsEachBringTheirMask) {
    TestDlg* first = open();
    TestDlg* second = open();
    harness.step();
    ASSERT_NE(first->getMask(), second->getMask());
    for (TestDlg* dlg : {first, second}) {
        EXPECT_EQ(dlg->getMask()->getParent(), screen);
        EXPECT_EQ(dlg->getMask()->getLocalZOrder(), 1000);
        EXPECT_EQ(dlg->getLocalZOrder(), 9999);
    }
}

TEST_F(DialogTest, HidingTheDialogHidesItsMask) {
    TestDlg* dlg = open();
    harness.stepSeconds(0.5);
    dlg->setVisible(false);
    EXPECT_FALSE(dlg->getMask()->isVisible());
    // A hidden dialog claims nothing: the screen below hears the tap.
    harness.tap({20, 20});
    EXPECT_EQ(screen->events, (std::vector<std::string>{"in panel"}));
    dlg->setVisible(true);
    EXPECT_TRUE(dlg->getMask()->isVisible());
}

TEST_F(DialogTest, DialogWithoutLayoutClosesOnAnyTap) {
    TestDlg* dlg = open("NoSuchDlg.xml");
    eng::RefPtr<TestDlg> keep(dlg);
    harness.stepSeconds(0.5);
    harness.tap({568, 320});
    harness.stepSeconds(0.5);
    EXPECT_EQ(dlg->getParent(), nullptr);
    EXPECT_TRUE(screen->events.empty());
}

// A late answer opens a dialog on a screen that has already left the scene: the dialog's
// entrance (paused off the screen) must not keep it, or its unplaced mask, alive and listening
// once the screen goes.
TEST_F(DialogTest, ADialogOpenedOnAScreenOffTheSceneGoesWithTheScreen) {
    eng::RefPtr<RecordingLayer> gone(screen);
    screen->removeFromParent();
    harness.step();
    TestDlg* dlg = open();
    const eng::Node* dialogAddress = dlg;
    const eng::Node* maskAddress = dlg->getMask();
    ASSERT_NE(maskAddress, nullptr);
    eng::Director::instance().eventDispatcher().addCustomEventListener("late", [](eng::EventCustom*) {}, 1, dlg);
    harness.step(5);
    EXPECT_TRUE(eng::Node::isAlive(dialogAddress)) << "held by the screen";
    gone.reset();
    screen = nullptr;
    harness.step();
    EXPECT_FALSE(eng::Node::isAlive(dialogAddress));
    EXPECT_FALSE(eng::Node::isAlive(maskAddress));
    EXPECT_EQ(eng::Director::instance().eventDispatcher().customListenerCount("late"), 0u);
}

// A layer asked to close once it has no parent any more (a panel closed a second time, after
// its screen let go of it) keeps nothing that holds it.
TEST_F(DialogTest, ClosingALayerOffAnyParentDoesNotKeepIt) {
    TestDlg* dlg = open();
    harness.step(10);
    RecordingLayer* panel = RecordingLayer::make("Screen.xml", PassThrough);
    screen->addChild(panel);
    harness.step();
    for (TovaEditorBaseLayer* layer : std::vector<TovaEditorBaseLayer*>{dlg, panel}) {
        const eng::Node* address = layer;
        layer->retain();
        layer->removeFromParent();
        layer->close();
        layer->release();
        harness.step();
        EXPECT_FALSE(eng::Node::isAlive(address)) << (layer == panel ? "layer" : "dialog");
    }
}

}  // namespace
