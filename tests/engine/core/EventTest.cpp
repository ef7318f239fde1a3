// Custom events and touches.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Layer.h"
#include "testing/Harness.h"

using namespace eng;

namespace {
EventDispatcher& events() { return Director::instance().eventDispatcher(); }
}  // namespace

// Lower numbers run first, and equal numbers run in the order they were added. The listener with
// priority 2 is added first here and still runs last.
TEST(CustomEvents, ListenersRunByPriorityThenRegistrationAndGetTheUserData) {
    mrtest::Harness h;
    std::vector<std::string> order;
    int payload = 42;
    events().addCustomEventListener("e", [&](EventCustom*) { order.push_back("p2"); }, 2);
    events().addCustomEventListener("e", [&](EventCustom* ev) {
        // The user data is an untyped pointer, so the cast has to name the type that was passed to
        // the dispatch, here the address of an int.
        order.push_back("p1a:" + std::to_string(*static_cast<int*>(ev->getUserData())));
    }, 1);
    events().addCustomEventListener("e", [&](EventCustom*) { order.push_back("p1b"); }, 1);
    events().addCustomEventListener("other", [&](EventCustom*) { order.push_back("other"); }, 1);
    events().dispatchCustomEvent("e", &payload);
    EXPECT_EQ(order, (std::vector<std::string>{"p1a:42", "p1b", "p2"}));
}

TEST(CustomEvents, ListenerRemovedDuringADispatchIsNotCalledAgainInIt) {
    mrtest::Harness h;
    std::vector<std::string> order;
    // Captured by reference because the listener it points to is added after the one that removes
    // it; the value is read when the event is sent.
    EventListenerCustom* second = nullptr;
    events().addCustomEventListener("e", [&](EventCustom*) {
        order.push_back("first");
        // Both changes happen in the middle of a dispatch, but they count at different times: the
        // removed listener is skipped at once, while the added one has to wait for the next
        // dispatch.
        events().removeEventListener(second);
        events().addCustomEventListener("e", [&](EventCustom*) { order.push_back("late"); }, 0);
    }, 1);
    second = events().addCustomEventListener("e", [&](EventCustom*) { order.push_back("second"); }, 1);
    events().dispatchCustomEvent("e");
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    order.clear();
    // The added listener has priority 0 and so runs ahead of "first" with 1. The one that "first"
    // adds this time isn't heard until a further dispatch.
    events().dispatchCustomEvent("e");
    EXPECT_EQ(order, (std::vector<std::string>{"late", "first"}));
}

TEST(CustomEvents, RemovalByNameAndByOwnerAndOnTheOwnersDestruction) {
    mrtest::Harness h;
    int calls = 0;
    events().addCustomEventListener("a", [&](EventCustom*) { ++calls; });
    events().addCustomEventListener("a", [&](EventCustom*) { ++calls; });
    // Takes out both listeners registered under the name with one call.
    events().removeCustomEventListeners("a");
    events().dispatchCustomEvent("a");
    EXPECT_EQ(calls, 0);

    Node* owner = Node::create();
    // The node now has two references, this one and the pool's. The release below leaves the
    // pool's, and the step drains that.
    owner->retain();
    events().addCustomEventListener("b", [&](EventCustom*) { ++calls; }, 1, owner);
    events().dispatchCustomEvent("b");
    EXPECT_EQ(calls, 1);
    owner->release();
    h.step();  // the pool's reference goes too: owner is destroyed
    // No one removed this listener by hand: it was registered with an owner and went when the
    // owner was destroyed.
    EXPECT_EQ(events().customListenerCount("b"), 0u);
    events().dispatchCustomEvent("b");
    EXPECT_EQ(calls, 1);
}

TEST(CustomEvents, ListenersWhoseOwnerWasDestroyedAreReported) {
    mrtest::Harness h;
    Node* live = Node::create();
    live->retain();
    Node* gone = Node::create();
    // After the step this is good for nothing but asking whether a node still lives there; it must
    // not be dereferenced.
    const Node* goneAddress = gone;
    h.step();  // the pool's reference goes: `gone` is destroyed
    EXPECT_TRUE(Node::isAlive(live));
    EXPECT_FALSE(Node::isAlive(goneAddress));
    EXPECT_FALSE(Node::isAlive(nullptr));

    // The later checks count from here, so listeners that are already registered don't matter.
    const size_t before = events().listenerCount();
    events().addCustomEventListener("x", [](EventCustom*) {});
    events().addCustomEventListener("x", [](EventCustom*) {}, 1, live);
    // A listener without an owner isn't reported, and neither is one whose owner is alive.
    EXPECT_TRUE(events().listenersWithDestroyedOwner().empty());
    // An owner given after its destruction is what the check exists to catch.
    EventListenerCustom* stale =
        events().addCustomEventListener("x", [](EventCustom*) {}, 1, const_cast<Node*>(goneAddress));
    EXPECT_EQ(events().listenersWithDestroyedOwner(), std::vector<const EventListener*>{stale});
    // Finding a stale listener doesn't remove it: all three added here still count.
    EXPECT_EQ(events().listenerCount(), before + 3);
    events().removeEventListener(stale);
    EXPECT_TRUE(events().listenersWithDestroyedOwner().empty());
    // Destroying the owner takes its listener along. With the stale one removed as well, just the
    // listener without an owner is left, hence one more than before.
    live->release();
    h.step();
    EXPECT_TRUE(events().listenersWithDestroyedOwner().empty());
    EXPECT_EQ(events().listenerCount(), before + 1);
}

namespace {

// A square node at `origin` that claims touches inside it and records every phase.
struct TouchBox {
    // Plain pointers that hold no reference: they can be used only while something else keeps the
    // node and its listener alive.
    Node* node;
    EventListenerTouchOneByOne* listener;
};

// Each callback has its own copy of the name but refers to the caller's log, so the log must exist
// whenever a touch is sent.
TouchBox addBox(Node* parent, const std::string& name, Rect r, int z, bool swallow, std::vector<std::string>& log) {
    Node* n = Node::create();
    n->setContentSize(r.size);
    n->setPosition(r.origin);
    parent->addChild(n, z);
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [n, name, &log](Touch* t) {
        // In the node's own space its rectangle starts at (0, 0) wherever the node sits: a touch
        // at (75, 75) becomes (25, 25) for a box placed at (50, 50).
        Vec2 p = n->convertToNodeSpace(t->getLocation());
        bool inside = Rect(0, 0, n->getContentSize().width, n->getContentSize().height).containsPoint(p);
        log.push_back(name + (inside ? " began" : " skip"));
        // Returning true claims the touch. A listener that declines gets no moved or ended call
        // for it.
        return inside;
    };
    l->onTouchMoved = [name, &log](Touch*) { log.push_back(name + " moved"); };
    l->onTouchEnded = [name, &log](Touch*) { log.push_back(name + " ended"); };
    l->onTouchCancelled = [name, &log](Touch*) { log.push_back(name + " cancelled"); };
    // Ties the listener to the node: the node's place in the drawing order decides when it is
    // asked, and its removal from the scene silences it.
    Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(l, n);
    return {n, l};
}

}  // namespace

TEST(Touches, TopmostNodeHearsFirstAndASwallowingClaimStopsTheRest) {
    mrtest::Harness h;
    std::vector<std::string> log;
    addBox(h.scene(), "low", Rect(0, 0, 100, 100), 1, true, log);
    addBox(h.scene(), "high", Rect(50, 50, 100, 100), 2, true, log);
    // This point lies in both boxes. The upper one claims and swallows it, so the lower one isn't
    // even asked, or the log would show an entry for it.
    h.touchDown(Vec2(75, 75));
    h.touchMove(Vec2(76, 76));
    h.touchUp(Vec2(76, 76));
    EXPECT_EQ(log, (std::vector<std::string>{"high began", "high moved", "high ended"}));

    log.clear();
    h.touchDown(Vec2(10, 10));  // outside "high": it declines, "low" claims
    h.touchUp(Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"high skip", "low began", "low ended"}));
}

TEST(Touches, ANonSwallowingClaimLetsTheTouchThrough) {
    mrtest::Harness h;
    std::vector<std::string> log;
    addBox(h.scene(), "low", Rect(0, 0, 100, 100), 1, true, log);
    addBox(h.scene(), "high", Rect(0, 0, 100, 100), 2, false, log);
    // Both boxes claim the same touch, the upper one first, and both then hear how it ends in the
    // same order.
    h.touchDown(Vec2(5, 5));
    h.touchUp(Vec2(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"high began", "low began", "high ended", "low ended"}));
}

TEST(Touches, DrawOrderFollowsZThenInsertionAndNesting) {
    mrtest::Harness h;
    std::vector<std::string> log;
    Node* back = Node::create();
    h.scene()->addChild(back, 5);
    Node* front = Node::create();
    h.scene()->addChild(front, 5);  // same z, added later: drawn above
    // A z value ranks a node among its siblings, so 100 doesn't lift this child above the other
    // branch. The child with -1 still comes first, because its parent is drawn later.
    addBox(back, "back-child", Rect(0, 0, 10, 10), 100, false, log);
    addBox(front, "front-child", Rect(0, 0, 10, 10), -1, false, log);
    h.touchDown(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"front-child began", "back-child began"}));
}

TEST(Touches, OnlyNodesInTheRunningSceneHearAndDestroyedNodesLoseTheirListeners) {
    mrtest::Harness h;
    std::vector<std::string> log;
    Node* detached = Node::create();
    // With no scene above it, the node needs this reference to outlive the step below. The
    // listener then stays silent for being outside the scene, not for being destroyed.
    detached->retain();
    addBox(detached, "off-scene", Rect(0, 0, 100, 100), 0, false, log);
    TouchBox live = addBox(h.scene(), "live", Rect(0, 0, 100, 100), 0, false, log);
    h.step();  // the pool lets go: the scene holds the only reference to "live"
    h.touchDown(Vec2(5, 5));
    h.touchUp(Vec2(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"live began", "live ended"}));

    log.clear();
    h.touchDown(Vec2(5, 5));
    // The listener goes with the node, so the claimed touch ends without an ended or a cancelled
    // call.
    live.node->removeFromParent();  // destroyed while it holds a claimed touch
    h.touchUp(Vec2(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"live began"}));
    detached->release();
}

TEST(Touches, ADisabledListenerHearsNothing) {
    mrtest::Harness h;
    std::vector<std::string> log;
    TouchBox b = addBox(h.scene(), "box", Rect(0, 0, 100, 100), 0, true, log);
    // A disabled listener isn't offered the touch at all; otherwise even a declined one would
    // leave an entry.
    b.listener->setEnabled(false);
    h.touchDown(Vec2(5, 5));
    h.touchUp(Vec2(5, 5));
    EXPECT_TRUE(log.empty());
}

TEST(BackKey, TheTopmostListenerThatUsesItIsTheOnlyOneToHearIt) {
    mrtest::Harness h;
    std::vector<std::string> log;
    auto add = [&](Node* parent, const std::string& name, int z, bool uses) {
        Node* n = Node::create();
        parent->addChild(n, z);
        // The callback's result tells the dispatcher whether the key was used. True ends the
        // search, false passes the key on to the next listener below.
        events().addEventListenerWithSceneGraphPriority(EventListenerBackKey::create([&log, name, uses] {
            log.push_back(name);
            return uses;
        }), n);
        return n;
    };
    add(h.scene(), "low", 1, true);
    Node* high = add(h.scene(), "high", 3, false);
    add(h.scene(), "middle", 2, true);
    // The listeners are asked from z 3 down to z 2, where the key is used, so "low" stays silent.
    // They were added in another order, which shows that z decides.
    EXPECT_TRUE(events().dispatchBackKey());
    EXPECT_EQ(log, (std::vector<std::string>{"high", "middle"})) << "\"high\" declines, \"middle\" uses it";

    log.clear();
    Node* detached = Node::create();
    detached->retain();
    // With a z of 9 this one would be asked first if nodes outside the scene counted.
    add(detached, "off-scene", 9, true);
    // The pool still holds this node because no step has run, so leaving the scene is enough to
    // silence it.
    high->removeFromParent();
    EXPECT_TRUE(events().dispatchBackKey());
    EXPECT_EQ(log, (std::vector<std::string>{"middle"})) << "off-scene and removed nodes hear nothing";
    detached->release();
}

TEST(BackKey, NobodyUsingItIsReported) {
    mrtest::Harness h;
    // With no listener present the answer is false, the same as when one is asked and declines, as
    // checked below.
    EXPECT_FALSE(events().dispatchBackKey());
    int calls = 0;
    events().addEventListenerWithSceneGraphPriority(EventListenerBackKey::create([&] {
        ++calls;
        return false;
    }), h.scene());
    EXPECT_FALSE(events().dispatchBackKey());
    EXPECT_EQ(calls, 1);
}
