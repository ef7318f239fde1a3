// Node tree: child order, transforms and space conversions, opacity cascading, lifecycle.
#include <gtest/gtest.h>

#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "testing/Harness.h"

using namespace eng;

namespace {
// Rotation and scaling go through floating-point sines and products, so points are compared with a
// small tolerance.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}
}  // namespace

TEST(Node, ChildrenOrderByZThenByInsertionAndReorderMovesToTheEndOfItsZ) {
    mrtest::Harness h;
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    root->addChild(a, 1);
    root->addChild(b, 0);
    root->addChild(c, 1);
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{b, a, c}));
    // The node joins z 0 behind b, which is already there, so the list looks the same as before.
    // Raising b to 1 then puts it behind c, although b was added earlier.
    a->setLocalZOrder(0);
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{b, a, c}));
    b->setLocalZOrder(1);
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{a, c, b}));
}

TEST(Node, TagsAndNamesFindChildren) {
    mrtest::Harness h;
    Node* root = Node::create();
    Node* a = Node::create();
    root->addChild(a, 0, 5);
    Node* b = Node::create();
    root->addChild(b, 0, std::string("bee"));
    EXPECT_EQ(root->getChildByTag(5), a);
    EXPECT_EQ(root->getChildByName("bee"), b);
    EXPECT_EQ(root->getChildByTag(6), nullptr);
    root->removeChildByTag(5);
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST(Node, AnchorScaleAndRotationMapPointsBothWays) {
    mrtest::Harness h;
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    Node* n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(10, 0);
    n->setScale(2.f);
    n->setRotation(90);  // clockwise
    parent->addChild(n);
    // The anchor (20, 10) sits at the position; the node's +x axis points down after rotation.
    expectNear(n->convertToWorldSpace(Vec2(20, 10)), Vec2(110, 100));
    // This point is 10 to the right of the anchor. The scale makes that 20 and the clockwise
    // quarter turn points it down, so y is 100 - 20 = 80.
    expectNear(n->convertToWorldSpace(Vec2(30, 10)), Vec2(110, 80));
    expectNear(n->convertToNodeSpace(Vec2(110, 80)), Vec2(30, 10));
    // The box is in the parent's space, so its centre is (10, 0) and not (110, 100). The 40x20
    // content becomes 80x40 when scaled and 40x80 when turned.
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.size.width, 40, 1e-3);
    EXPECT_NEAR(box.size.height, 80, 1e-3);
    expectNear(Vec2(box.midX(), box.midY()), Vec2(10, 0));
}

TEST(Node, LayersPutTheirCornerAtThePositionAndScaleAboutTheirAnchor) {
    mrtest::Harness h;
    Layer* l = Layer::create();
    EXPECT_EQ(l->getContentSize(), Director::instance().getVisibleSize());
    // Unlike the plain node above, a layer isn't shifted by its anchor: its corner lands exactly
    // on the position.
    l->setPosition(10, 20);
    expectNear(l->convertToWorldSpace(Vec2(0, 0)), Vec2(10, 20));
    l->setScale(0.5f);
    // The pivot is the centre of the content: the centre stays put.
    expectNear(l->convertToWorldSpace(Vec2(568, 320)), Vec2(578, 340));
    // At half scale the corner moves half of its distance to the centre: 568 / 2 = 284 across and
    // 320 / 2 = 160 up, added to the position.
    expectNear(l->convertToWorldSpace(Vec2(0, 0)), Vec2(10 + 284, 20 + 160));
}

TEST(Node, OpacityCascadesOnlyWhereEnabled) {
    mrtest::Harness h;
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // parent does not cascade
    parent->setCascadeOpacityEnabled(true);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // child does not cascade
    child->setCascadeOpacityEnabled(true);
    // The grandchild takes on the child's displayed 64, not its own setting of 128, so the
    // parent's fade reaches it through both levels.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    // Added after the opacities were set: a new child has to pick up the inherited value when it
    // joins, without another setOpacity call.
    Node* late = Node::create();
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 64);
}

namespace {
class LifeProbe : public Node {
public:
    static LifeProbe* create(std::vector<std::string>* log, std::string name) {
        auto* p = new LifeProbe();
        p->log_ = log;
        p->name_ = std::move(name);
        p->autorelease();
        return p;
    }
    // Logs before the base class passes the hook to the children, so a parent's "enter" comes
    // first. The other two hooks log after the base call, so there the children come first.
    void onEnter() override {
        log_->push_back(name_ + " enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log_->push_back(name_ + " entered");
    }
    void onExit() override {
        Node::onExit();
        log_->push_back(name_ + " exit");
    }

private:
    // Not owned; the exit hook writes to it too, so it must still exist when the node leaves its
    // scene.
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};
}  // namespace

TEST(Node, EnterAndExitHooksFollowTheRunningScene) {
    mrtest::Harness h;
    std::vector<std::string> log;
    LifeProbe* a = LifeProbe::create(&log, "a");
    a->addChild(LifeProbe::create(&log, "a.child"));
    h.scene()->addChild(a);
    EXPECT_TRUE(a->isRunning());
    a->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a.child enter", "a.child entered", "a entered", "a.child exit",
                                             "a exit"}));
}

TEST(Node, AChildGivenActionsOffTheScreenGoesWithItsParent) {
    mrtest::Harness h;
    Node* parent = Node::create();
    parent->retain();
    Node* child = Node::create();
    parent->addChild(child);
    child->runAction(DelayTime::create(10.f));  // held (paused) by the action manager
    // Gives the child a pending timer besides the paused action; neither may keep it alive once
    // its parent is gone.
    child->schedule([](float) {}, 1.f, "tick");
    h.step();
    ASSERT_TRUE(Node::isAlive(child));
    // The step above drained the pool, so this drops the parent's last reference. A node with no
    // parent would live on through its paused action, but a child has to go with its parent.
    parent->release();
    h.step();
    EXPECT_FALSE(Node::isAlive(child));
}

TEST(Scenes, FadeTransitionSwapsScenesAtHalfTimeAndFinishesAfterTheDuration) {
    std::vector<std::string> log;  // outlives the harness, whose teardown exits the scene
    mrtest::Harness::Options o;
    // The harness would otherwise run a scene of its own, and the test needs to choose the one
    // that gets replaced.
    o.runScene = false;
    mrtest::Harness h(o);
    Scene* first = Scene::create();
    first->addChild(LifeProbe::create(&log, "first"));
    Director::instance().runWithScene(first);
    Scene* second = Scene::create();
    second->addChild(LifeProbe::create(&log, "second"));
    Director::instance().replaceScene(TransitionFade::create(0.5f, second, Color3B::white()));
    // Drops the lines written when the first scene entered, so that what follows comes from the
    // transition.
    log.clear();
    // 14 frames are about 0.233 s, just short of the 0.25 s at which the scenes change places.
    h.step(14);
    EXPECT_TRUE(log.empty());
    h.step(1);  // 15 frames = 0.25 s
    EXPECT_EQ(log, (std::vector<std::string>{"first exit", "second enter"}));
    // 30 frames reach the full 0.5 s. The new scene now hears that the transition has finished and
    // is itself the running scene.
    h.step(15);
    EXPECT_EQ(log.back(), "second entered");
    EXPECT_EQ(Director::instance().getRunningScene(), second);
}

TEST(Scenes, PlainReplacementTakesEffectAtTheNextFrame) {
    mrtest::Harness h;
    Scene* next = Scene::create();
    Director::instance().replaceScene(next);
    // The request is just noted here, so code later in the same frame still sees the old scene as
    // the running one.
    EXPECT_NE(Director::instance().getRunningScene(), next);
    h.step();
    EXPECT_EQ(Director::instance().getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
}
