// The wait layer's four presentations: what is shown and whether touches get through.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "tests/game/ui/UiTestSupport.h"
#include "ui/KRWaitLayer.h"

namespace {

using uitest::UiTest;

// Puts a touch-counting node at order 0 under the wait layer at 99999, so a tap that raises
// `heard` has passed through the wait layer.
class WaitLayerTest : public UiTest {
protected:
    void SetUp() override {
        below = eng::Node::create();
        harness.scene()->addChild(below, 0);
        auto* listener = eng::EventListenerTouchOneByOne::create();
        // Counts at the start of a touch, so one tap adds one however it ends; returning true
        // claims the touch.
        listener->onTouchBegan = [this](eng::Touch*) {
            ++heard;
            return true;
        };
        eng::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, below);
        wait = KRWaitLayer::create();
        harness.scene()->addChild(wait, 99999);
    }
    eng::Node* below = nullptr;
    KRWaitLayer* wait = nullptr;
    int heard = 0;
};

TEST_F(WaitLayerTest, StartsHiddenAndLettingTouchesThrough) {
    EXPECT_FALSE(wait->isVisible());
    EXPECT_FALSE(wait->getDimLayer()->isVisible());
    EXPECT_EQ(wait->getDimLayer()->getOpacity(), 150);
    EXPECT_EQ(wait->getDimLayer()->getColor(), eng::Color3B(0, 0, 0));
    harness.tap({568, 320});
    EXPECT_EQ(heard, 1);
}

TEST_F(WaitLayerTest, PresentationsShowAndBlockAsDocumented) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing and
        // get the layer as their argument.
        void (*op)(KRWaitLayer*);
        bool visible, dimmed, blocks;
    };
    const Case cases[] = {
        {"showSelf", [](KRWaitLayer* w) { w->showSelf(); }, true, true, true},
        {"hideSelf", [](KRWaitLayer* w) { w->hideSelf(); }, false, false, false},
        {"showLoading", [](KRWaitLayer* w) { w->showLoading(); }, true, false, false},
        {"hideLoading", [](KRWaitLayer* w) { w->hideLoading(); }, false, false, false},
        {"showSelf again", [](KRWaitLayer* w) { w->showSelf(); }, true, true, true},
    };
    // The cases share one layer and run in table order, so each hide has to undo the show before
    // it, and the last row checks that showSelf still dims and blocks after a showLoading and
    // hideLoading pair.
    for (const Case& c : cases) {
        c.op(wait);
        EXPECT_EQ(wait->isVisible(), c.visible) << c.name;
        EXPECT_EQ(wait->getDimLayer()->isVisible(), c.dimmed) << c.name;
        EXPECT_EQ(wait->isBlockingTouches(), c.blocks) << c.name;
        // `heard` keeps growing across the cases, so the difference around this tap is what
        // counts.
        const int before = heard;
        harness.tap({100, 100});
        EXPECT_EQ(heard - before, c.blocks ? 0 : 1) << c.name;
    }
}

}  // namespace
