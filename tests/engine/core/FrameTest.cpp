// The frame step: its order, the game-thread queue, the autorelease pool, and the clock.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "testing/Harness.h"

using namespace eng;

namespace {

class Probe : public Node {
public:
    // The reference from new is handed to the pool, so a probe that nobody adds to a parent or
    // retains is gone after the current frame.
    static Probe* create(std::vector<std::string>* out) {
        auto* p = new Probe();
        p->out = out;
        p->autorelease();
        return p;
    }
    void update(float) override { out->push_back("update"); }
    // Not owned; the list must outlive the last frame in which the probe is updated.
    std::vector<std::string>* out = nullptr;
};

}  // namespace

TEST(Frame, StepsQueueActionsUpdatesTimersPoolInThatOrder) {
    mrtest::Harness h;
    std::vector<std::string> order;
    Probe* p = Probe::create(&order);
    h.scene()->addChild(p);
    p->scheduleUpdate();
    // An interval of 0 makes the timer fire in the very next step, so it can be placed in the
    // order.
    p->schedule([&](float) { order.push_back("timer"); }, 0.f, "t");
    p->runAction(RepeatForever::create(CallFunc::create([&] { order.push_back("action"); })));
    Director::instance().runOnGameThread([&] { order.push_back("task"); });
    // The extra reference makes the pool visible to the hook below: the count is 2 while the pool
    // still holds the node and 1 once it has been drained.
    Node* pooled = Node::create();
    pooled->retain();
    Director::instance().addEndOfFrameHook([&] { order.push_back(pooled->referenceCount() == 1 ? "pool drained" : "pool full"); });

    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"task", "action", "update", "timer", "pool drained"}));
    pooled->release();
}

TEST(Frame, WorkStartedDuringAFrameFirstRunsInTheNext) {
    mrtest::Harness h;
    std::vector<std::string> order;
    Probe* p = Probe::create(&order);
    h.scene()->addChild(p);
    // The queue runs before actions and updates, so work started by this task could still be
    // picked up in the same frame. It has to wait for the next one instead.
    Director::instance().runOnGameThread([&] {
        p->scheduleUpdate();
        p->runAction(CallFunc::create([&] { order.push_back("action"); }));
    });
    h.step();
    EXPECT_TRUE(order.empty());
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"action", "update"}));
}

TEST(Frame, StoppedAnimationStepsNothing) {
    mrtest::Harness h;
    int ran = 0;
    Director::instance().runOnGameThread([&] { ++ran; });
    // The task is already queued at this point. The three steps must leave it there, and it runs
    // once, in the first step after the restart.
    Director::instance().stopAnimation();
    h.step(3);
    EXPECT_EQ(ran, 0);
    Director::instance().startAnimation();
    h.step();
    EXPECT_EQ(ran, 1);
}

TEST(GameThreadQueue, EightThreadsPostingLoseNothingAndKeepEachThreadsOrder) {
    mrtest::Harness h;
    constexpr int kThreads = 8, kPerThread = 2000;
    // One list per thread. The lists are filled by the tasks, which run inside the steps on this
    // thread, so they need no lock.
    std::vector<std::vector<int>> seen(kThreads);
    // Holds the threads back until all of them exist, so that they really post at the same time.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kPerThread; ++i)
                Director::instance().runOnGameThread([&seen, t, i] { seen[t].push_back(i); });
        });
    go = true;
    // Drain while the threads are still posting, as the game loop would.
    for (int f = 0; f < 10; ++f) h.step();
    for (auto& th : threads) th.join();
    // All threads have ended and nothing more can be posted, so this one step must run whatever
    // the ten before it left over.
    h.step();
    for (int t = 0; t < kThreads; ++t) {
        // Checked before the entries are read, because a lost task would make the indexing below
        // run past the end.
        ASSERT_EQ(seen[t].size(), size_t(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST(GameThreadQueue, TaskPostedByATaskWaitsForTheNextFrame) {
    mrtest::Harness h;
    int second = 0;
    // The inner task is posted while the queue is being worked off. If it ran in the same pass, a
    // task that posts itself again would keep the frame from ending.
    Director::instance().runOnGameThread([&] { Director::instance().runOnGameThread([&] { ++second; }); });
    h.step();
    EXPECT_EQ(second, 0);
    h.step();
    EXPECT_EQ(second, 1);
}

TEST(AutoreleasePool, UnownedObjectsGoAtTheEndOfTheFrameOwnedOnesStay) {
    mrtest::Harness h;
    int64_t before = Ref::liveCount();
    // The result is dropped on purpose: the pool holds the only reference, and the step must free
    // the node.
    Node::create();
    Node* kept = Node::create();
    h.scene()->addChild(kept);
    EXPECT_EQ(Ref::liveCount(), before + 2);
    h.step();
    EXPECT_EQ(Ref::liveCount(), before + 1);
    // The pool let go of this node in the step above, so leaving the scene drops its last
    // reference. It is destroyed at once, without waiting for a frame.
    kept->removeFromParent();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST(Clock, OverrideSetsAndAdvancesTheTimeEveryCallerSees) {
    mrtest::Harness h;
    h.setTime(1000);
    EXPECT_EQ(Clock::now(), 1000);
    // Two halves must add up to one second. Cutting each to whole seconds would leave the time at
    // 1000.
    h.advanceTime(0.5);
    h.advanceTime(0.5);
    EXPECT_EQ(Clock::now(), 1001);
    Clock::clearOverride();
    // The override is gone, so this compares two readings of the real time, taken one after the
    // other; hence the tolerance.
    EXPECT_NEAR(double(Clock::now()), double(std::time(nullptr)), 2.0);
}

TEST(Clock, KeepsMomentsAfterJanuary2038) {
    mrtest::Harness h;
    // 2100-03-01 00:00:00 UTC, beyond a 32-bit count of seconds.
    long long moment = 4107542400LL;
    h.setTime(moment);
    EXPECT_EQ(static_cast<long long>(Clock::now()), moment);
    // The last second a 32-bit count can hold, and the next one.
    long long last32 = 2147483647LL;
    h.setTime(last32);
    // A 32-bit count would wrap to a negative number here instead of reaching 2147483648.
    h.advanceTime(1);
    EXPECT_EQ(static_cast<long long>(Clock::now()), last32 + 1);
    // Checks the year alone: the moment lies days away from either end of it, so the local time
    // zone can't change the result.
    const std::tm local = Clock::localTime(Clock::now());
    EXPECT_EQ(local.tm_year + 1900, 2038);
}

// The visible height stays 640 and the width follows the frame's shape: for 1024x768 it is 640 *
// 1024 / 768 = 853.333. An upright 1080x1920 frame gives 360.
TEST(Director, VisibleSizeFollowsTheFrameWithAFixedHeight) {
    struct Case {
        Size frame;
        Size visible;
    };
    for (const Case& c : {Case{{1024, 768}, {853.333f, 640}}, Case{{1920, 1080}, {1137.778f, 640}},
                          Case{{1136, 640}, {1136, 640}}, Case{{1080, 1920}, {360, 640}},
                          Case{{2340, 1080}, {1386.667f, 640}}}) {
        mrtest::Harness::Options o;
        o.frameSize = c.frame;
        // The frame size is an option given at construction, so each case needs its own harness.
        mrtest::Harness h(o);
        Size v = Director::instance().getVisibleSize();
        EXPECT_NEAR(v.width, c.visible.width, 0.01) << c.frame.width << "x" << c.frame.height;
        EXPECT_FLOAT_EQ(v.height, c.visible.height);
        EXPECT_EQ(Director::instance().getVisibleOrigin(), Vec2());
    }
}

TEST(Director, FramePixelsMapToDesignPointsWithYUp) {
    mrtest::Harness::Options o;
    o.frameSize = Size(2272, 1280);
    mrtest::Harness h(o);
    // The frame is twice 1136x640, so two pixels make one point. Frame y runs downwards, which
    // turns the top right pixel (2272, 0) into (1136, 640) and the bottom left one into the
    // origin.
    Vec2 p = Director::instance().frameToDesign(Vec2(2272, 0));
    EXPECT_FLOAT_EQ(p.x, 1136);
    EXPECT_FLOAT_EQ(p.y, 640);
    EXPECT_EQ(Director::instance().frameToDesign(Vec2(0, 1280)), Vec2(0, 0));
}
