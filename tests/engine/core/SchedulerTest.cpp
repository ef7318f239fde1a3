// Per-frame updates and timers.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "testing/Harness.h"

using namespace eng;

// A lower number runs earlier, and equal numbers keep the order of scheduling: -1 gives 2 first,
// then the two updates at 5 give 1 and 3. The ints are never read; their addresses serve as the
// keys.
TEST(Scheduler, UpdatesRunByPriorityThenSchedulingOrder) {
    mrtest::Harness h;
    Scheduler& s = Director::instance().scheduler();
    std::vector<int> order;
    int a, b, c;
    s.scheduleUpdate(&a, 5, [&](float) { order.push_back(1); });
    s.scheduleUpdate(&b, -1, [&](float) { order.push_back(2); });
    s.scheduleUpdate(&c, 5, [&](float) { order.push_back(3); });
    h.step();
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

TEST(Scheduler, OnceTimerUnderAKeyFiresOnceAfterItsDelayAndCanBeCancelled) {
    mrtest::Harness h;
    Node* n = Node::create();
    h.scene()->addChild(n);
    int fired = 0, cancelled = 0;
    n->scheduleOnce([&](float) { ++fired; }, 0.45f, "LaunchSoundTimer");
    n->scheduleOnce([&](float) { ++cancelled; }, 0.1f, "other");
    EXPECT_TRUE(n->isScheduled("LaunchSoundTimer"));
    n->unschedule("other");
    // A frame is 1/60 s, so 26 frames make about 0.433 s, just short of the 0.45 s delay.
    h.step(26);
    EXPECT_EQ(fired, 0);
    h.step(1);  // 27 frames = 0.45 s
    EXPECT_EQ(fired, 1);
    h.step(60);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(n->isScheduled("LaunchSoundTimer"));
}

TEST(Scheduler, IntervalTimerRepeatsAndReportsTheTimeSinceItsLastCall) {
    mrtest::Harness h;
    Node* n = Node::create();
    h.scene()->addChild(n);
    std::vector<float> calls;
    n->schedule([&](float dt) { calls.push_back(dt); }, 0.5f, "tick");
    h.step(60);
    // 60 frames are 1 s, which holds two intervals of 0.5 s. The callback gets the whole interval,
    // not the 1/60 s of the last frame.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls[0], 0.5f, 1e-4);
}

TEST(Scheduler, NodesOutsideTheRunningSceneArePausedAndRemovalEndsTheirTimers) {
    mrtest::Harness h;
    Node* n = Node::create();
    // The test's own reference keeps the node alive while it has no parent; the release at the end
    // balances it.
    n->retain();
    int ticks = 0;
    // An interval of 0 fires once a frame, so three steps in the scene give three ticks.
    n->schedule([&](float) { ++ticks; }, 0.f, "t");
    h.step(3);
    EXPECT_EQ(ticks, 0);
    h.scene()->addChild(n);
    h.step(3);
    EXPECT_EQ(ticks, 3);
    n->removeFromParent();  // cleanup unschedules
    h.scene()->addChild(n);
    h.step(3);
    EXPECT_EQ(ticks, 3);
    n->release();
}

TEST(Scheduler, AnUpdateMayUnscheduleItselfAndScheduleOthers) {
    mrtest::Harness h;
    Scheduler& s = Director::instance().scheduler();
    int a, b;
    int ranA = 0, ranB = 0;
    s.scheduleUpdate(&a, 0, [&](float) {
        ++ranA;
        s.unscheduleUpdate(&a);
        s.scheduleUpdate(&b, 0, [&](float) { ++ranB; });
    });
    h.step(3);
    EXPECT_EQ(ranA, 1);
    // b is added during the first of the three frames and first runs in the second, hence 2.
    EXPECT_EQ(ranB, 2);
}
