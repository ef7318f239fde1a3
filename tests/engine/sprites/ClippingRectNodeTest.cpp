/*
 * Runs scenes through the director with a recording renderer and reads back the order of draw and
 * clip calls. In the recorded string a Q is a quad and the brackets are a clip pushed and popped,
 * so nesting shows directly. The fixture installs renderer and scene first; a test then adds
 * nodes, steps a frame and looks at that frame's calls alone.
 */
#include "engine/nodes/ClippingRectNode.h"

#include <gtest/gtest.h>

#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "tests/engine/sprites/RecordingRenderer.h"
#include "tests/engine/sprites/SpriteTestSupport.h"

namespace {

using eng::ClippingRectNode;
using eng::Rect;
using eng::Sprite;
using spritetest::RecordedCall;

class ClippingRectNodeTest : public spritetest::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        texture = spritetest::makeTexture(4, 4);
        scene = eng::Scene::create();
        eng::Director::instance().setRenderer(&renderer);
        eng::Director::instance().runWithScene(scene);
    }
    void frame() { eng::Director::instance().stepFrame(1 / 60.f); }

    spritetest::RecordingRenderer renderer;
    eng::Texture* texture = nullptr;
    eng::Scene* scene = nullptr;
};

TEST_F(ClippingRectNodeTest, ChildrenDrawBetweenPushAndPopOfTheWorldRectangle) {
    ClippingRectNode* clip = ClippingRectNode::create(Rect(10, 10, 40, 20));
    clip->setPosition(100, 50);
    clip->setScale(2);
    clip->addChild(Sprite::createWithTexture(texture));
    // Drawn ahead of its siblings, yet the push must still come before it or it would escape the
    // clip.
    clip->addChild(Sprite::createWithTexture(texture), -1);
    ClippingRectNode* inner = ClippingRectNode::create(Rect(0, 0, 5, 5));
    inner->addChild(Sprite::createWithTexture(texture));
    clip->addChild(inner);
    scene->addChild(Sprite::createWithTexture(texture));  // before the clip, unclipped
    scene->addChild(clip);
    scene->addChild(Sprite::createWithTexture(texture));  // after it, unclipped
    frame();

    EXPECT_EQ(renderer.sequence(), "Q[QQ[Q]]Q");
    ASSERT_EQ(renderer.calls[1].kind, RecordedCall::PushClip);
    // Scaled by 2, then moved: 100 + 2 * 10 = 120 and 50 + 2 * 10 = 70, with size 80 x 40.
    EXPECT_EQ(renderer.calls[1].clip, Rect(120, 70, 80, 40));
    // The nested rectangle is passed on unintersected: it does not even touch the outer one, which
    // starts at (120, 70).
    EXPECT_EQ(renderer.calls[4].clip, Rect(100, 50, 10, 10)) << "nested region under the outer transform";
}

TEST_F(ClippingRectNodeTest, DisabledOrHiddenClipsPushNothing) {
    ClippingRectNode* clip = ClippingRectNode::create(Rect(0, 0, 10, 10));
    clip->addChild(Sprite::createWithTexture(texture));
    scene->addChild(clip);

    // Switching clipping off leaves the children drawing, whereas hiding the node below takes them
    // along.
    clip->setClippingEnabled(false);
    frame();
    EXPECT_EQ(renderer.sequence(), "Q");

    clip->setClippingEnabled(true);
    clip->setVisible(false);
    frame();
    EXPECT_EQ(renderer.sequence(), "");

    clip->setVisible(true);
    // No ancestor moves or scales the node, so the new region must arrive unchanged in the next
    // frame.
    clip->setClippingRegion(Rect(1, 2, 3, 4));
    frame();
    EXPECT_EQ(renderer.sequence(), "[Q]");
    EXPECT_EQ(renderer.calls[0].clip, Rect(1, 2, 3, 4));
}

}  // namespace
