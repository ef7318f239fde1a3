/*
 * Runs the ready-made button and panel actions on a node in a live scene and compares its scale or
 * position after a given number of frames. The presets differ in who starts them: the plain button
 * press runs at once on its node, while the platform press, the slides and the pulse are only
 * returned and do nothing until a caller runs them. The platform press and the slides stay aimed
 * at the node they were made for, even when another node runs them. A frame is about 1/60 s, so
 * six steps make 0.1 s.
 */
#include "app/KRActionPresets.h"

#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/nodes/Node.h"
#include "roles/KRSoundHelper.h"
#include "roles/TovaSound.h"
#include "testing/Harness.h"

namespace {

class KRActionPresetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TovaSound::init();
        // Switched on because the platform press is checked by the effect it plays.
        KRSoundHelper::GetInstance()->setMusicOn(true);
        node = eng::Node::create();
        h.scene()->addChild(node);
    }
    mrtest::Harness h;
    eng::Node* node = nullptr;
};

TEST_F(KRActionPresetsTest, PressTwiceWhileRunningPlaysOnePressAndEndsAtTheStartScale) {
    node->setScale(2.0f);
    eng::Action* first = getBtnTouchAction(node);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTag(), kBtnTouchActionTag);
    h.step(6);  // 0.1 s: at the top of the press
    EXPECT_NEAR(node->getScale(), 2.2f, 0.02f);
    // While a press runs, a second call gives back the running action. A second press started now
    // would take the enlarged 2.2 for its start scale and leave the button too big.
    EXPECT_EQ(getBtnTouchAction(node), first);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.step(20);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_NE(getBtnTouchAction(node), nullptr);  // a new press once the first has ended
    EXPECT_EQ(getBtnTouchAction(nullptr), nullptr);
}

TEST_F(KRActionPresetsTest, PlatformPressPlaysTheButtonSoundAndScalesAbsolutely) {
    node->setScale(3.0f);
    eng::Action* press = getPXBtnTouchAction(node);
    const auto effects = h.audio().callsOf(eng::AudioCall::Kind::PlayEffect);
    // The sound belongs to the making of the action, not to its running: it is already recorded
    // although nothing has run the press yet.
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].path, "SoundFiles/Eff_Btn.mp3");
    EXPECT_FALSE(effects[0].loop);
    ASSERT_NE(press, nullptr);
    EXPECT_FLOAT_EQ(node->getScale(), 3.0f);  // returned, not run

    eng::Node* other = eng::Node::create();
    h.scene()->addChild(other);
    other->runAction(press);  // aimed at `node` whoever runs it
    h.step(7);
    // The press goes to a fixed 0.9 and ends at 1, whatever the scale was before. One relative to
    // the 3.0 set above would be at 2.7 here.
    EXPECT_NEAR(node->getScale(), 0.9f, 0.05f);
    h.step(10);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(other->getScale(), 1.0f);
}

TEST_F(KRActionPresetsTest, PanelSlidesMoveByFourHundredInPointThreeSeconds) {
    struct Case {
        eng::Action* (*make)(eng::Node*);
        eng::Vec2 end;
    };
    const Case cases[] = {{getLeftAction, {-400, 0}}, {getRightAction, {400, 0}},
                          {getDownAction, {0, -400}}, {getUpAction, {0, 400}}};
    for (const Case& c : cases) {
        // Back to the origin, so the end position is the offset of the slide itself.
        node->setPosition(0, 0);
        eng::Action* slide = c.make(node);
        ASSERT_NE(slide, nullptr);
        EXPECT_NEAR(slide->duration(), 0.3, 1e-6);
        // The scene runs the slide, and yet it is `node` that moves. Twenty frames are about 0.33
        // s, just past the end at 0.3 s.
        h.scene()->runAction(slide);
        h.step(20);
        EXPECT_NEAR(node->getPositionX(), c.end.x, 0.01f);
        EXPECT_NEAR(node->getPositionY(), c.end.y, 0.01f);
    }
}

TEST_F(KRActionPresetsTest, OkPulseRepeatsAroundTheScaleAtCreation) {
    node->setScale(2.0f);
    eng::Action* pulse = getOkBtnAction(node);
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->runAction(pulse);
    h.step(25);  // ~0.4 s
    EXPECT_NEAR(node->getScale(), 2.1f, 0.02f);
    h.step(24);
    EXPECT_NEAR(node->getScale(), 1.8f, 0.02f);
    h.step(24);
    // The same height a second time, about 1.2 s after the start, shows that the pulse repeats
    // around the starting scale and does not drift.
    EXPECT_NEAR(node->getScale(), 2.1f, 0.02f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

}  // namespace
