// The armature node: creation, bones, displays, bounds and draw order.
#include <gmock/gmock.h>

#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "tests/engine/armature/ArmatureTestSupport.h"

namespace armtest {
namespace {

using eng::Armature;
using eng::Bone;
using eng::Rect;
using eng::Vec2;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

using ArmatureNodeTest = ArmatureTest;

// Stands in for a real renderer and draws nothing. It keeps the quads in the order they arrive,
// which is the draw order the test checks.
class QuadRecorder : public eng::Renderer {
public:
    // Clearing here means that quads holds the latest frame alone, so counts do not add up over
    // several steps.
    void beginFrame(eng::Size) override { quads.clear(); }
    void drawQuad(const eng::Texture*, const eng::Quad& quad) override { quads.push_back(quad); }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    std::vector<eng::Quad> quads;
};

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.origin.x, x);
    EXPECT_FLOAT_EQ(r.origin.y, y);
    EXPECT_FLOAT_EQ(r.size.width, w);
    EXPECT_FLOAT_EQ(r.size.height, h);
}

// The second request for the same name also gives null but adds no line: a missing name is
// reported once, not on each attempt.
TEST_F(ArmatureNodeTest, UnknownNameGivesNullAndOneLogLine) {
    EXPECT_EQ(Armature::create("ghost"), nullptr);
    EXPECT_EQ(Armature::create("ghost"), nullptr);
    ASSERT_THAT(logLines, SizeIs(1));
    EXPECT_THAT(logLines[0], HasSubstr("ghost"));
}

TEST_F(ArmatureNodeTest, BonesFollowTheDescriptionsParentsAndRestPose) {
    Armature* hero = heroOnStage();
    ASSERT_NE(hero, nullptr);
    hero->setPosition(100, 100);
    Bone* body = hero->getBone("body");
    Bone* head = hero->getBone("head");
    Bone* arm = hero->getBone("arm");
    ASSERT_TRUE(body && head && arm);
    EXPECT_EQ(hero->getBone("leg"), nullptr);
    EXPECT_EQ(head->getParentBone(), body);
    // The bone hierarchy is also the node hierarchy, so the arm's transform and visibility follow
    // the head's.
    EXPECT_EQ(arm->getParent(), head);
    EXPECT_EQ(body->getParentBone(), nullptr);

    // The skeleton's origin is the armature's position; bones add up their rest offsets.
    Vec2 armOrigin = arm->convertToWorldSpace(Vec2());
    // The arm's rest offsets add up to (18, 30) from the skeleton's origin, and the armature
    // stands at (100, 100), which gives (118, 130).
    EXPECT_FLOAT_EQ(armOrigin.x, 118.f);
    EXPECT_FLOAT_EQ(armOrigin.y, 130.f);
    ASSERT_NE(head->getDisplaySprite(), nullptr);
    EXPECT_EQ(head->getDisplaySprite()->getSpriteFrame(), frame("fx/head.png"));
    EXPECT_EQ(head->getDisplayCount(), 2);
}

TEST_F(ArmatureNodeTest, ContentSizeAndBoundingBoxComeFromTheBonesPictures) {
    Armature* hero = heroOnStage();
    ASSERT_NE(hero, nullptr);
    // body x 0..20 y -20..20, head x 2..18 y 32..48, arm x 14..22 y 18..42
    EXPECT_FLOAT_EQ(hero->getContentSize().width, 22.f);
    // The lowest edge is the body's at -20 and the highest the head's at 48, so the height is 68.
    // The width runs from 0 to 22, the arm's right edge.
    EXPECT_FLOAT_EQ(hero->getContentSize().height, 68.f);
    hero->setPosition(100, 100);
    // The box starts at the body's lower left corner: 100 + 0 across and 100 - 20 up.
    expectRect(hero->getBoundingBox(), 100, 80, 22, 68);
    hero->setScale(2.f);
    // Scaling works about the skeleton's origin, so the lower edge moves to 100 - 2 * 20 = 60
    // while the size doubles.
    expectRect(hero->getBoundingBox(), 100, 60, 44, 136);

    // Index -1 takes away the head's picture but not the arm below it, so the top edge falls from
    // 48 to the arm's 42 and the height becomes 42 + 20 = 62.
    hero->getBone("head")->changeDisplayWithIndex(-1, false);
    expectRect(hero->getBonesBoundingBox(), 0, 0, 22, 62);  // content space: the skeleton sits 20 up
}

TEST_F(ArmatureNodeTest, DrawsBonesByZAcrossTheHierarchy) {
    Armature* hero = heroOnStage();
    ASSERT_NE(hero, nullptr);
    hero->setPosition(100, 100);
    QuadRecorder recorder;
    eng::Director::instance().setRenderer(&recorder);
    step();
    ASSERT_THAT(recorder.quads, SizeIs(3));
    std::vector<std::pair<float, float>> sizes;
    // Corners 0 and 2 are opposite, so their difference is the picture's width and height. The
    // three pictures differ in size, which tells the bones apart.
    for (const eng::Quad& q : recorder.quads)
        sizes.emplace_back(q.corners[2].x - q.corners[0].x, q.corners[2].y - q.corners[0].y);
    // arm (z 0, child of head) first, then body (z 1), then head (z 2).
    EXPECT_THAT(sizes, ElementsAre(std::make_pair(8.f, 24.f), std::make_pair(20.f, 40.f), std::make_pair(16.f, 16.f)));
    EXPECT_FLOAT_EQ(recorder.quads[1].corners[0].x, 100.f);
    EXPECT_FLOAT_EQ(recorder.quads[1].corners[0].y, 80.f);

    // Hiding a bone hides the bones below it.
    hero->getBone("head")->setVisible(false);
    step();
    // Only the body is left: unlike display index -1, an invisible head takes its child, the arm,
    // with it.
    ASSERT_THAT(recorder.quads, SizeIs(1));
    // The recorder is a local object, so the director must let go of it before the test returns.
    eng::Director::instance().setRenderer(nullptr);
}

TEST_F(ArmatureNodeTest, AddDisplayAppendsOrReplacesAndChangeDisplaySwitches) {
    Armature* hero = heroOnStage();
    ASSERT_NE(hero, nullptr);
    Bone* head = hero->getBone("head");

    head->addDisplay("fx/head_en.png", 5);  // past the end: appended as index 2
    ASSERT_EQ(head->getDisplayCount(), 3);
    EXPECT_EQ(head->getDisplayFrame(2), frame("fx/head_en.png"));

    // Index 0 is the display in use, so the sprite has to take on the new frame and its size at
    // once, without a separate change of display.
    head->addDisplay(frame("fx/wide.png"), 0);  // replaces the display being shown
    EXPECT_EQ(head->getDisplayCount(), 3);
    EXPECT_EQ(head->getDisplaySprite()->getSpriteFrame(), frame("fx/wide.png"));
    EXPECT_FLOAT_EQ(head->getDisplaySprite()->getContentSize().width, 30.f);

    head->changeDisplayWithIndex(2, true);
    EXPECT_EQ(head->getDisplayIndex(), 2);
    EXPECT_EQ(head->getDisplaySprite()->getSpriteFrame(), frame("fx/head_en.png"));
    EXPECT_TRUE(head->getDisplaySprite()->isVisible());

    // Two refused calls follow: index 3 is past the last display, 2, and the other names an
    // unknown frame. Each logs one line and leaves the displays as they were.
    logLines.clear();
    head->changeDisplayWithIndex(3, false);
    head->addDisplay("fx/none.png", 0);
    EXPECT_THAT(logLines, SizeIs(2));
    EXPECT_EQ(head->getDisplayIndex(), 2);
    EXPECT_EQ(head->getDisplayFrame(0), frame("fx/wide.png"));

    // The sprite still exists with no display chosen; it is merely invisible.
    head->changeDisplayWithIndex(-1, false);
    EXPECT_FALSE(head->getDisplaySprite()->isVisible());
}

}  // namespace
}  // namespace armtest
