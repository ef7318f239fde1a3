// Movement playback: defaults, frame timing, events, interpolation and call-backs that change
// the tree.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "tests/engine/armature/ArmatureTestSupport.h"

namespace armtest {
namespace {

using eng::Armature;
using eng::ArmatureAnimation;
using eng::Bone;
using eng::MovementEventType;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

struct Event {
    uint64_t frame;
    MovementEventType type;
    std::string movement;
    // Needed for ElementsAre, which compares whole events, so a right event in the wrong frame
    // fails as well.
    bool operator==(const Event& o) const { return frame == o.frame && type == o.type && movement == o.movement; }
};

// Lets gtest print an event in readable form. It is found through the namespace of Event, so it
// has to stay beside it, and the names must keep the order of the enum's values, which index the
// array.
void PrintTo(const Event& e, std::ostream* os) {
    static const char* names[] = {"Start", "Complete", "LoopComplete"};
    *os << "{" << e.frame << ", " << names[int(e.type)] << ", " << e.movement << "}";
}

class ArmatureAnimationTest : public ArmatureTest {
protected:
    // Records every movement event with the director frame it arrived in.
    void record(Armature* armature) {
        // The call-back writes into the fixture, so the fixture must be alive whenever the
        // armature is stepped.
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& id) { events.push_back({frameNo(), type, id}); });
    }
    std::vector<Event> events;
};

TEST_F(ArmatureAnimationTest, DefaultArgumentsTakeTheMovementsOwnLoopSetting) {
    Armature* hero = heroOnStage();
    ASSERT_NE(hero, nullptr);
    ArmatureAnimation* anim = hero->getAnimation();
    EXPECT_THAT(anim->getMovementNames(), ElementsAre("idle", "hit"));
    EXPECT_EQ(anim->getCurrentMovementID(), "");
    EXPECT_FALSE(anim->isPlaying());

    struct Case {
        const char* movement;
        int durationTo, loop;
        bool looping;
    };
    // A loop value of -1 takes the movement's own setting: "idle" loops and "hit" does not. 1 and
    // 0 override it either way, as the last two cases show. The duration is handed back as it was
    // given, -1 included.
    for (const Case& c : {Case{"idle", -1, -1, true}, Case{"hit", -1, -1, false}, Case{"hit", -1, 1, true},
                          Case{"idle", 5, 0, false}}) {
        anim->play(c.movement, c.durationTo, c.loop);
        EXPECT_EQ(anim->getCurrentMovementID(), c.movement);
        EXPECT_EQ(anim->isLooping(), c.looping) << c.movement << " loop " << c.loop;
        EXPECT_EQ(anim->getDurationTo(), c.durationTo);
        EXPECT_TRUE(anim->isPlaying());
    }
    // The index counts in the order of getMovementNames, so 1 is "hit".
    anim->playWithIndex(1);
    EXPECT_EQ(anim->getCurrentMovementID(), "hit");

    // An unknown movement is logged and leaves the current one playing.
    logLines.clear();
    anim->play("fly");
    anim->playWithIndex(7);
    EXPECT_THAT(logLines, SizeIs(2));
    EXPECT_THAT(logLines[0], HasSubstr("fly"));
    EXPECT_EQ(anim->getCurrentMovementID(), "hit");
    EXPECT_TRUE(anim->isPlaying());
}

// "hit" lasts 6 frames at 60 frames per second: complete after exactly six 1/60 s steps.
TEST_F(ArmatureAnimationTest, NonLoopingMovementCompletesOnceOnItsLastFrameAndHoldsIt) {
    Armature* hero = heroOnStage();
    ASSERT_NE(hero, nullptr);
    record(hero);
    const uint64_t start = frameNo();
    hero->getAnimation()->play("hit");
    EXPECT_TRUE(events.empty());  // nothing from inside play()

    // Start is reported by the first step after play, hence start + 1. Five steps stop one short
    // of the end.
    step(5);
    EXPECT_THAT(events, ElementsAre(Event{start + 1, MovementEventType::Start, "hit"}));
    EXPECT_FALSE(hero->getAnimation()->isComplete());
    step(1);
    // Twenty more steps must add no event and must not move the bones from their last key frame.
    step(20);
    EXPECT_THAT(events, ElementsAre(Event{start + 1, MovementEventType::Start, "hit"},
                                    Event{start + 6, MovementEventType::Complete, "hit"}));
    EXPECT_TRUE(hero->getAnimation()->isComplete());
    EXPECT_FALSE(hero->getAnimation()->isPlaying());
    Bone* head = hero->getBone("head");
    EXPECT_FLOAT_EQ(head->getRotation(), 30.f);
    EXPECT_FLOAT_EQ(head->getPositionX(), 6.f);
    EXPECT_EQ(head->getDisplayIndex(), 0);  // the last key frame's display
    EXPECT_EQ(head->getDisplayOpacity(), 55);
}

// "idle" lasts 4 frames and loops.
TEST_F(ArmatureAnimationTest, LoopingMovementReportsEachWrapAndNeverCompletes) {
    Armature* hero = heroOnStage();
    ASSERT_NE(hero, nullptr);
    record(hero);
    const uint64_t start = frameNo();
    hero->getAnimation()->play("idle");
    // Thirteen steps are three loops of four frames and one more: the wraps fall on 4, 8 and 12,
    // and the head is then halfway through a rise of two frames, at 40 + 4 / 2 = 42.
    step(13);
    EXPECT_THAT(events, ElementsAre(Event{start + 1, MovementEventType::Start, "idle"},
                                    Event{start + 4, MovementEventType::LoopComplete, "idle"},
                                    Event{start + 8, MovementEventType::LoopComplete, "idle"},
                                    Event{start + 12, MovementEventType::LoopComplete, "idle"}));
    EXPECT_TRUE(hero->getAnimation()->isPlaying());
    EXPECT_FALSE(hero->getAnimation()->isComplete());
    // One frame past the wrap: a quarter of the way up the bob (40 -> 44 over 2 frames).
    EXPECT_NEAR(hero->getBone("head")->getPositionY(), 42.f, 1e-3);
}

TEST_F(ArmatureAnimationTest, KeyFramesInterpolateMidwayAndDisplaysStep) {
    Armature* hero = heroOnStage();
    ASSERT_NE(hero, nullptr);
    hero->getAnimation()->play("hit");
    Bone* head = hero->getBone("head");
    Bone* arm = hero->getBone("arm");
    // Frame 0 is applied by play() itself.
    EXPECT_EQ(head->getDisplayIndex(), 1);
    EXPECT_EQ(head->getDisplaySprite()->getSpriteFrame(), frame("fx/head_b.png"));
    // An index of -1 means that the bone shows nothing.
    EXPECT_EQ(arm->getDisplayIndex(), -1);

    // Halfway along, the values lie in the middle: x is 3 on its way to 6, rotation 15 on its way
    // to 30, and opacity (255 + 55) / 2 = 155. The display index is not blended and keeps its old
    // value until the next key frame.
    step(3);  // frame 3 of 6
    EXPECT_NEAR(head->getPositionX(), 3.f, 1e-3);
    EXPECT_NEAR(head->getRotation(), 15.f, 1e-3);
    EXPECT_NEAR(head->getScaleX(), 1.5f, 1e-4);
    EXPECT_NEAR(head->getScaleY(), 0.75f, 1e-4);
    EXPECT_EQ(head->getDisplayOpacity(), 155);
    EXPECT_EQ(head->getDisplaySprite()->getDisplayedOpacity(), 155);
    EXPECT_EQ(head->getDisplayIndex(), 1);
    EXPECT_FLOAT_EQ(hero->getBone("body")->getPositionX(), 10.f);  // no track: rest

    // Back to a movement without a track for the arm: it returns to its rest display.
    hero->getAnimation()->play("idle");
    // There is no step in between, so play itself must have put the rest display and the opacity
    // back.
    EXPECT_EQ(arm->getDisplayIndex(), 0);
    EXPECT_EQ(head->getDisplayOpacity(), 255);
}

// The launch logo's pattern: play, then give a bone a further display and switch to it.
class ForcedDisplay : public ArmatureAnimationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ForcedDisplay, ExtraDisplaySurvivesTheMovementOnlyWhenForced) {
    const bool force = GetParam();
    Armature* hero = heroOnStage();
    ASSERT_NE(hero, nullptr);
    hero->getAnimation()->play("hit");
    Bone* head = hero->getBone("head");
    // The new display is put in at index 2, behind the two that "hit" switches between.
    head->addDisplay("fx/head_en.png", 2);
    head->changeDisplayWithIndex(2, force);
    step(3);
    EXPECT_EQ(head->getDisplayIndex(), 2);  // no display key frame passed yet
    step(3);                                // the key frame at 6 shows display 0
    // Unforced, the key frame at 6 takes the display back to 0. Forced, the choice made by hand
    // outlasts it.
    EXPECT_EQ(head->getDisplayIndex(), force ? 2 : 0);
    EXPECT_EQ(head->getDisplaySprite()->getSpriteFrame(), frame(force ? "fx/head_en.png" : "fx/head.png"));
}

// Runs the test twice, once with false and once with true.
INSTANTIATE_TEST_SUITE_P(Force, ForcedDisplay, ::testing::Bool());

TEST_F(ArmatureAnimationTest, PauseStopAndSpeedScaleControlTheClock) {
    Armature* hero = heroOnStage();
    ASSERT_NE(hero, nullptr);
    record(hero);
    ArmatureAnimation* anim = hero->getAnimation();
    anim->play("hit");
    // At double speed one step covers two frames. After the pause at frame 2, two more steps reach
    // 2 + 2 x 2 = 6, the end of "hit".
    anim->setSpeedScale(2.f);
    step(1);
    EXPECT_NEAR(anim->getCurrentFrame(), 2.0, 1e-4);
    anim->pause();
    // The steps while paused must neither move the frame nor be made up for on resume.
    step(5);
    EXPECT_NEAR(anim->getCurrentFrame(), 2.0, 1e-4);
    EXPECT_FALSE(anim->isPlaying());
    anim->resume();
    step(2);
    EXPECT_TRUE(anim->isComplete());
    ASSERT_THAT(events, SizeIs(2));
    EXPECT_EQ(events[1].type, MovementEventType::Complete);

    anim->setSpeedScale(-1.f);  // rejected
    EXPECT_EQ(anim->getSpeedScale(), 2.f);

    events.clear();
    anim->play("idle");
    // The scale of 2 is still in force, so this step brings "idle" to frame 2, before its wrap at
    // 4. That leaves Start as the only event.
    step(1);
    anim->stop();
    step(10);
    EXPECT_THAT(events, SizeIs(1));  // the start only
    EXPECT_FALSE(anim->isPlaying());
    // stop ends the playing but does not forget which movement it was.
    EXPECT_EQ(anim->getCurrentMovementID(), "idle");
}

TEST_F(ArmatureAnimationTest, AdvancesOnlyWhileInTheRunningScene) {
    ASSERT_TRUE(eng::ArmatureDataManager::instance().addArmatureFileInfo(kHeroFile));
    runScene();
    // The reference held here keeps the armature alive while it has no parent, both before it is
    // added and after it is removed.
    eng::RefPtr<Armature> hero(Armature::create("hero"));
    ASSERT_TRUE(hero);
    hero->getAnimation()->play("hit");
    step(3);
    // play has been called, but outside the running scene no step reaches the animation, so its
    // clock stays at zero.
    EXPECT_EQ(hero->getAnimation()->getCurrentFrame(), 0.0);
    scene->addChild(hero.get());
    step(2);
    EXPECT_NEAR(hero->getAnimation()->getCurrentFrame(), 2.0, 1e-4);
    hero->removeFromParent();
    step(2);
    EXPECT_NEAR(hero->getAnimation()->getCurrentFrame(), 2.0, 1e-4);
    // Added again, it goes on from frame 2 where it stood, so a single step gives 3.
    scene->addChild(hero.get());  // removal with clean-up does not stop it for good
    step(1);
    EXPECT_NEAR(hero->getAnimation()->getCurrentFrame(), 3.0, 1e-4);
}

// Call-backs that remove the armature, its parent's tree, or move on to another movement.
TEST_F(ArmatureAnimationTest, CallBackMayRemoveTheArmatureOrItsParentTree) {
    ASSERT_TRUE(eng::ArmatureDataManager::instance().addArmatureFileInfo(kHeroFile));
    runScene();
    // One round removes the armature itself, the other the layer above it; each builds its own
    // layer and armature.
    for (bool removeParent : {false, true}) {
        eng::Layer* layer = eng::Layer::create();
        scene->addChild(layer);
        Armature* hero = Armature::create("hero");
        ASSERT_NE(hero, nullptr);
        layer->addChild(hero);
        int calls = 0;
        hero->getAnimation()->setMovementEventCallFunc(
            [&calls, removeParent, layer](Armature* armature, MovementEventType type, const std::string&) {
                ++calls;
                // Start comes through here as well and is only counted, which makes two calls in
                // total.
                if (type != MovementEventType::Complete) return;
                if (removeParent)
                    layer->removeFromParent();
                else
                    armature->removeFromParent();
                // Still alive during the call.
                EXPECT_EQ(armature->getArmatureName(), "hero");
            });
        hero->getAnimation()->play("hit");
        // Taken after play, so a lower count later can only come from objects released during the
        // steps.
        const int64_t liveBefore = eng::Ref::liveCount();
        step(10);
        EXPECT_EQ(calls, 2);
        EXPECT_LT(eng::Ref::liveCount(), liveBefore);  // the armature and its bones are gone
        // If only the armature left, its layer is still a child of the scene; it is cleared below
        // so that the next round starts empty.
        EXPECT_EQ(scene->getChildrenCount(), removeParent ? 0u : 1u);
        scene->removeAllChildren();
    }
}

TEST_F(ArmatureAnimationTest, CallBackPlayingAnotherMovementDropsTheRestOfTheOld) {
    Armature* hero = heroOnStage();
    ASSERT_NE(hero, nullptr);
    ArmatureAnimation* anim = hero->getAnimation();
    const uint64_t start = frameNo();
    anim->setMovementEventCallFunc([this, anim](Armature*, MovementEventType type, const std::string& id) {
        events.push_back({frameNo(), type, id});
        // Loop 0 makes "idle" end after one pass. The check of the id keeps the end of "idle" from
        // starting it over again.
        if (type == MovementEventType::Complete && id == "hit") anim->play("idle", -1, 0);
    });
    anim->play("hit");
    // "hit" completes in step 6, where "idle" is started. Its Start follows in step 7 and its end
    // in step 6 + 4 = 10; step 11 shows that nothing comes after.
    step(11);
    EXPECT_THAT(events, ElementsAre(Event{start + 1, MovementEventType::Start, "hit"},
                                    Event{start + 6, MovementEventType::Complete, "hit"},
                                    Event{start + 7, MovementEventType::Start, "idle"},
                                    Event{start + 10, MovementEventType::Complete, "idle"}));
    EXPECT_EQ(anim->getCurrentMovementID(), "idle");
}

// The generated armature runs at its own frame rate (24 per second in our files).
TEST_F(ArmatureAnimationTest, GeneratedArmatureCompletesAfterItsDurationInSeconds) {
    // The armature is a build product, so its absence skips the test and does not fail it.
    if (!generatedFileExists("test/arm.ExportJson")) GTEST_SKIP() << "generated test/arm not built";
    ASSERT_TRUE(eng::ArmatureDataManager::instance().addArmatureFileInfo("test/arm.ExportJson"));
    auto data = eng::ArmatureDataManager::instance().getArmatureData("arm");
    ASSERT_NE(data, nullptr);
    // Points into the armature data, so the data must stay loaded while it is used. If several
    // movements do not loop, the last one is taken.
    const eng::MovementData* once = nullptr;
    for (const auto& m : data->movements)
        if (!m.loop) once = &m;
    if (!once) GTEST_SKIP() << "generated test/arm has no non-looping movement";
    runScene();
    Armature* arm = Armature::create("arm");
    ASSERT_NE(arm, nullptr);
    scene->addChild(arm);
    record(arm);
    const uint64_t start = frameNo();
    arm->getAnimation()->play(once->name);
    // Turns the duration from the armature's own frames into steps of 1/60 s, rounded up: at 24
    // frames per second, 12 frames are 30 steps and 5 frames are 12.5, so 13. The small amount
    // taken off keeps a rounding error just above a whole number from adding a step.
    const int steps = int(std::ceil(double(once->duration) / double(data->frameRate) * 60.0 - 1e-6));
    // The five extra steps would catch an end reported late or twice.
    step(steps + 5);
    ASSERT_THAT(events, SizeIs(2));
    EXPECT_EQ(events[1], (Event{start + uint64_t(steps), MovementEventType::Complete, once->name}));
    for (const eng::BoneData& b : data->bones) {
        // Bones whose data gives a negative display show nothing, so no sprite is expected of
        // them.
        if (b.display < 0) continue;
        EXPECT_NE(arm->getBone(b.name)->getDisplaySprite(), nullptr) << b.name;
    }
}

}  // namespace
}  // namespace armtest
