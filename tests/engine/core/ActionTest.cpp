// Actions: timing of sequences, instant actions, tags, pausing outside the running scene.
#include <gtest/gtest.h>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "testing/Harness.h"

using namespace eng;

TEST(Actions, DelayThenCallBackFiresOnTheFrameThatCompletesTheDelay) {
    mrtest::Harness h;
    Node* n = Node::create();
    h.scene()->addChild(n);
    int firedAt = -1;
    // The callback notes the frame counter itself, which shows that it runs within the step that
    // uses up the delay and not one step later.
    n->runAction(Sequence::create({DelayTime::create(0.3f), CallFunc::create([&] {
                                       firedAt = int(Director::instance().getTotalFrames());
                                   })}));
    h.step(30);
    // 18 steps of 1/60 s make 0.3 s; the first step is frame 1.
    EXPECT_EQ(firedAt, 18);
}

TEST(Actions, InstantActionsNeverRunInsideTheCallThatStartsThem) {
    mrtest::Harness h;
    Node* n = Node::create();
    h.scene()->addChild(n);
    int calls = 0;
    // Both parts take no time, so a single step runs the whole sequence. Starting it must still
    // change nothing, which the checks before the step confirm through the counter and the
    // visibility.
    n->runAction(Sequence::create({CallFunc::create([&] { ++calls; }), Hide::create()}));
    n->runAction(CallFunc::create([&] { ++calls; }));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(n->isVisible());
    h.step();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(n->isVisible());
}

TEST(Actions, SequenceHandsLeftoverTimeToTheNextAction) {
    mrtest::Harness h;
    Node* n = Node::create();
    h.scene()->addChild(n);
    n->runAction(Sequence::create({MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(0, 10))}));
    // One step of 0.15 s covers the first move's 0.1 s and leaves 0.05 s. That is half of the
    // second move, so y is already 5; dropping the remainder would leave it at 0.
    h.step(1, 0.15f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
    EXPECT_NEAR(n->getPositionY(), 5, 1e-4);
    // The total reaches 0.2 s, the length of both moves, so the finished sequence must also be
    // gone from the node.
    h.step(1, 0.05f);
    EXPECT_EQ(n->getPosition(), Vec2(10, 10));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST(Actions, IntervalActionsInterpolateFromTheirStartValues) {
    mrtest::Harness h;
    Node* n = Node::create();
    h.scene()->addChild(n);
    // Start values other than a scale of 1 and an opacity of 255 show that the actions start from
    // what the node has at that time.
    n->setScale(2.f);
    n->setOpacity(0);
    n->runAction(Spawn::create({ScaleTo::create(1.f, 4.f), FadeTo::create(1.f, 200), MoveTo::create(1.f, Vec2(100, 50))}));
    // Half way, the scale is 2 + (4 - 2) * 0.5 = 3, the opacity 200 * 0.5 = 100 and x is 100 * 0.5
    // = 50.
    h.step(1, 0.5f);
    EXPECT_NEAR(n->getScale(), 3.f, 1e-4);
    EXPECT_EQ(n->getOpacity(), 100);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    h.step(1, 0.5f);
    EXPECT_FLOAT_EQ(n->getScale(), 4.f);
    EXPECT_EQ(n->getOpacity(), 200);
}

TEST(Actions, EaseSineOutIsAheadOfLinearHalfWay) {
    mrtest::Harness h;
    Node* n = Node::create();
    h.scene()->addChild(n);
    n->runAction(EaseSineOut::create(MoveBy::create(1.f, Vec2(100, 0))));
    h.step(1, 0.5f);
    // The eased progress at half time is sin(0.5 * 90 degrees) = 0.7071, against 0.5 for a linear
    // move.
    EXPECT_NEAR(n->getPositionX(), 70.71f, 0.05f);
    h.step(1, 0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100.f);
}

TEST(Actions, RepeatCountsAndRepeatForeverKeepsGoing) {
    mrtest::Harness h;
    Node* n = Node::create();
    h.scene()->addChild(n);
    int a = 0, b = 0;
    n->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++a; })}), 3));
    n->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++b; })})));
    // One step of a full second holds ten rounds of 0.1 s, so leftover time has to be passed from
    // round to round. The counted repeat stops after 3 and is removed, which leaves one running
    // action.
    h.step(1, 1.0f);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 10);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST(Actions, TagsFindAndStopActions) {
    mrtest::Harness h;
    Node* n = Node::create();
    h.scene()->addChild(n);
    Action* move = MoveBy::create(1.f, Vec2(100, 0));
    move->setTag(7);
    n->runAction(move);
    n->runAction(RotateBy::create(1.f, 90));
    EXPECT_EQ(n->getActionByTag(7), move);
    EXPECT_EQ(n->getActionByTag(8), nullptr);
    h.step(1, 0.5f);
    // Stopping neither finishes nor undoes the move: the node stays at x = 50, where half a second
    // took it, while the rotation goes on to 90.
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    h.step(1, 0.5f);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    EXPECT_FLOAT_EQ(n->getRotation(), 90);
}

TEST(Actions, TargetedActionMovesTheOtherNode) {
    mrtest::Harness h;
    Node* runner = Node::create();
    Node* other = Node::create();
    h.scene()->addChild(runner);
    h.scene()->addChild(other);
    // The action is started on one node but its inner move acts on the other, so the node that
    // runs it must not shift.
    runner->runAction(TargetedAction::create(other, MoveBy::create(0.5f, Vec2(0, 40))));
    h.step(1, 0.5f);
    EXPECT_EQ(other->getPosition(), Vec2(0, 40));
    EXPECT_EQ(runner->getPosition(), Vec2(0, 0));
}

TEST(Actions, WaitWhileTheNodeIsOutsideTheRunningSceneAndGoOnceItEnters) {
    mrtest::Harness h;
    // Holds a reference of its own: with no scene above it, the parent would otherwise be
    // destroyed when the pool is drained at the end of the first step.
    RefPtr<Node> parent(Node::create());
    Node* n = Node::create();
    parent->addChild(n);
    n->runAction(FadeTo::create(0.1f, 0));
    h.step(10);
    // Ten steps are about 0.17 s, longer than the 0.1 s fade, so an unchanged opacity proves that
    // the action was paused. It then needs its full time again after the parent enters the scene.
    EXPECT_EQ(n->getOpacity(), 255);
    h.scene()->addChild(parent.get());
    h.step(10);
    EXPECT_EQ(n->getOpacity(), 0);
}

TEST(Actions, CallBackThatStopsEverythingOrRemovesItsNodeIsSafe) {
    mrtest::Harness h;
    Node* n = Node::create();
    h.scene()->addChild(n);
    int after = 0;
    // The first callback stops the sequence while that sequence is being stepped. The second takes
    // no time and would run in the same step if the stop were noticed late.
    n->runAction(Sequence::create({CallFunc::create([&] { n->stopAllActions(); }), CallFunc::create([&] { ++after; })}));
    h.step(2);
    EXPECT_EQ(after, 0);

    Node* m = Node::create();
    h.scene()->addChild(m);
    // Counted while m is alive but before its actions exist, so a lower number afterwards means
    // that m went too and not just its actions.
    int64_t live = Ref::liveCount();
    // The delay of 0.05 s ends within three steps. The node then removes itself in the middle of
    // its own sequence, and the callback after that must not run.
    m->runAction(Sequence::create({DelayTime::create(0.05f), RemoveSelf::create(), CallFunc::create([&] { ++after; })}));
    h.step(5);
    EXPECT_EQ(after, 0);
    EXPECT_LT(Ref::liveCount(), live);  // m and its actions are gone
}

TEST(Actions, ANodeWithRunningActionsLivesUntilTheyEnd) {
    mrtest::Harness h;
    Node* n = Node::create();
    n->runAction(DelayTime::create(0.1f));  // not in the scene: paused, and keeps n alive
    // The count includes the node and its action. It stays the same after three steps have drained
    // the pool, so the paused action alone is enough to keep both.
    int64_t before = Ref::liveCount();
    h.step(3);
    EXPECT_EQ(Ref::liveCount(), before);
    // Nothing else owns n, so ending its action gives up the last hold on it; n must not be used
    // after this call.
    n->stopAllActions();
    EXPECT_LT(Ref::liveCount(), before);
}
