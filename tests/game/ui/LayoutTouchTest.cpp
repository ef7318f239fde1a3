// Touches on a layout-built layer: presses, releases, drags, hit order and touch claiming.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "tests/game/ui/RecordingLayer.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using uitest::RecordingLayer;
using uitest::UiTest;
using Events = std::vector<std::string>;

// A 400 x 300 panel at the screen's bottom-left with buttons "a" at (100, 100) and "b" at
// (300, 100), 60 x 60 each, and "c" over the right half of "b" (its key sorts after "b").
const char* const kRows =
    "<ROW type=\"layer\" layer=\"0\"/>"
    "<ROW type=\"layer\" layer=\"1\" key=\"hidden\"/>"
    "<ROW type=\"btn\" layer=\"0\" fullpath=\"btn.png\" key=\"a\" posx=\"100\" posy=\"100\"/>"
    "<ROW type=\"btn\" layer=\"0\" fullpath=\"btn.png\" key=\"c\" posx=\"330\" posy=\"100\" zorder=\"5\"/>"
    "<ROW type=\"btn\" layer=\"0\" fullpath=\"btn.png\" key=\"b\" posx=\"300\" posy=\"100\"/>"
    "<ROW type=\"btn\" layer=\"1\" fullpath=\"btn.png\" key=\"d\" posx=\"200\" posy=\"250\"/>";

// Claims every touch below the layer under test and counts them.
struct Catcher {
    // The node sits at z-order -1 and the layer under test at 1, so with scene-graph priority the
    // layer is asked first and this listener hears just what it lets through. The lambda keeps a
    // plain pointer to the Catcher: once the Catcher is gone, no touch may be sent while its node
    // is still in the scene.
    explicit Catcher(eng::Node* scene) {
        node = eng::Node::create();
        scene->addChild(node, -1);
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](eng::Touch*) {
            ++heard;
            return true;
        };
        eng::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    }
    eng::Node* node = nullptr;
    int heard = 0;
};

// Opens a recording layer over the layout above with a chosen touch mode. Tests send touches
// through the harness and compare the hooks that were called, and the drag distances, with the
// expected lists.
class LayoutTouchTest : public UiTest {
protected:
    RecordingLayer* open(TovaSwallow mode) {
        uitest::addFrame("btn.png", 60, 60);
        content.writeLayout("Touch.xml", "width=\"400\" height=\"300\"", kRows);
        RecordingLayer* layer = RecordingLayer::make("Touch.xml", mode);
        harness.scene()->addChild(layer, 1);
        // With sub-layer 1 hidden, button "d" is out of play and its place counts as plain panel
        // until a test shows it.
        layer->getLayerByKey("hidden")->setVisible(false);
        return layer;
    }
};

TEST_F(LayoutTouchTest, ShortMovesStillClickLongMovesDrag) {
    RecordingLayer* layer = open(PassThrough);
    // The finger ends 19 points from the press, which still counts as a click, so no movement is
    // reported.
    harness.touchDown({100, 100});
    harness.touchMove({110, 100});
    harness.touchMove({119, 100});
    harness.touchUp({119, 100});
    EXPECT_EQ(layer->events, (Events{"began a", "end a"}));
    EXPECT_TRUE(layer->offsets.empty());

    layer->events.clear();
    harness.touchDown({100, 100});
    harness.touchMove({110, 100});
    // Now 21 points from the press, the drag begins. The first offset covers the whole way from
    // the press, (21, 0), not the 11 points since the last move. From then on offsets are step by
    // step: (125, 103) - (121, 100) = (4, 3). The end report repeats that last step.
    harness.touchMove({121, 100});
    harness.touchMove({125, 103});
    harness.touchUp({125, 103});
    EXPECT_EQ(layer->events, (Events{"began a", "cancelled a"}));
    EXPECT_EQ(layer->offsets, (std::vector<eng::Vec2>{{21, 0}, {4, 3}}));
    EXPECT_EQ(layer->ends, (std::vector<eng::Vec2>{{4, 3}}));
}

TEST_F(LayoutTouchTest, DragWithoutMovePermissionReportsNoMovement) {
    RecordingLayer* layer = open(PassThrough);
    // The flag silences the movement reports but not the drag itself: 50 points still cancel the
    // press instead of ending it as a click.
    layer->setCanMove(false);
    harness.touchDown({100, 100});
    harness.touchMove({150, 100});
    harness.touchUp({150, 100});
    EXPECT_EQ(layer->events, (Events{"began a", "cancelled a"}));
    EXPECT_TRUE(layer->offsets.empty());
    EXPECT_TRUE(layer->ends.empty());
}

TEST_F(LayoutTouchTest, ReleaseOnAnotherButtonCancelsTheFirst) {
    RecordingLayer* layer = open(PassThrough);
    harness.touchDown({100, 100});
    // (290, 100) lies in "b", which spans 270 to 330. No move comes in between, so it is the
    // release itself that compares buttons: "a" is cancelled and "b" gets no click, since the
    // press did not start there.
    harness.touchUp({290, 100});
    EXPECT_EQ(layer->events, (Events{"began a", "cancelled a"}));
    // The next press does not cancel again: the release already forgot the button.
    layer->events.clear();
    harness.tap({290, 100});
    EXPECT_EQ(layer->events, (Events{"began b", "end b"}));
}

TEST_F(LayoutTouchTest, OverlappingButtonsGoByKeyOrder) {
    RecordingLayer* layer = open(PassThrough);
    // (320, 100) lies in "b" (270..330) and in "c" (300..360); "c" is drawn on top.
    harness.tap({320, 100});
    EXPECT_EQ(layer->events, (Events{"began b", "end b"}));
    layer->events.clear();
    // 345 is past the right edge of "b" at 330, so "c" is the sole candidate.
    harness.tap({345, 100});
    EXPECT_EQ(layer->events, (Events{"began c", "end c"}));
}

TEST_F(LayoutTouchTest, ButtonsOfAHiddenSubLayerCannotBeHit) {
    RecordingLayer* layer = open(PassThrough);
    // The button's own flag stays true while its sub-layer is hidden, so a hit test that looked at
    // that flag alone would wrongly find "d".
    ASSERT_TRUE(layer->getBtnByKey("d")->isVisible());
    harness.tap({200, 250});
    EXPECT_EQ(layer->events, (Events{"in panel"}));
    layer->getLayerByKey("hidden")->setVisible(true);
    layer->events.clear();
    harness.tap({200, 250});
    EXPECT_EQ(layer->events, (Events{"began d", "end d"}));
}

TEST_F(LayoutTouchTest, CancelledTouchCancelsThePress) {
    RecordingLayer* layer = open(PassThrough);
    harness.touchDown({100, 100});
    // The cancel arrives right on the button, where a release would have counted as a click.
    eng::Director::instance().dispatchTouch(eng::TouchPhase::Cancelled, 0, {100, 100});
    EXPECT_EQ(layer->events, (Events{"began a", "cancelled a"}));
}

TEST_F(LayoutTouchTest, HiddenLayerIgnoresTouches) {
    RecordingLayer* layer = open(SwallowAll);
    // SwallowAll would claim this tap if the layer were visible, so a count of 1 below shows that
    // hiding overrides the mode.
    Catcher below(harness.scene());
    layer->setVisible(false);
    harness.tap({100, 100});
    EXPECT_TRUE(layer->events.empty());
    EXPECT_EQ(below.heard, 1);
}

TEST_F(LayoutTouchTest, EachModeClaimsAndPassesAsDocumented) {
    struct Case {
        TovaSwallow mode;
        eng::Vec2 point;
        Events events;
        bool reachesBelow;
    };
    // Outside lies beyond the 400 x 300 panel. (200, 200) is in the panel but clear of the
    // buttons: "a" ends at x 130, "b" starts at 270, and the hidden "d" starts at y 220. The last
    // point is the centre of "a".
    const eng::Vec2 outside{600, 500}, panel{200, 200}, button{100, 100};
    const Case cases[] = {
        {SwallowAll, outside, {"out panel"}, false},
        {SwallowAll, panel, {"in panel"}, false},
        {SwallowAll, button, {"began a", "end a"}, false},
        {SwallowOnHit, outside, {}, true},
        {SwallowOnHit, panel, {"in panel"}, false},
        {SwallowOnHit, button, {"began a", "end a"}, false},
        {SwallowOnButton, outside, {}, true},
        {SwallowOnButton, panel, {}, true},
        {SwallowOnButton, button, {"began a", "end a"}, false},
        {PassThrough, outside, {}, true},
        {PassThrough, panel, {"in panel"}, true},
        {PassThrough, button, {"began a", "end a"}, true},
    };
    for (const Case& c : cases) {
        Catcher below(harness.scene());
        RecordingLayer* layer = open(c.mode);
        harness.tap(c.point);
        EXPECT_EQ(layer->events, c.events) << "mode " << c.mode << " at " << c.point.x << "," << c.point.y;
        EXPECT_EQ(below.heard, c.reachesBelow ? 1 : 0) << "mode " << c.mode << " at " << c.point.x;
        // Both nodes leave the scene before the next case, or the old layer could claim its tap
        // and the old listener would call into a Catcher that no longer exists.
        layer->removeFromParent();
        below.node->removeFromParent();
    }
}

TEST_F(LayoutTouchTest, MessagesGoToALayoutBuiltParentOnly) {
    RecordingLayer* parent = open(PassThrough);
    RecordingLayer* child = RecordingLayer::make("Touch.xml", SwallowAll);
    parent->addChild(child, 9999);
    child->sendMsgToParent(-1);
    // The message is there without a step in between, so it is delivered during the call, with the
    // sender and its number.
    ASSERT_EQ(parent->messages.size(), 1u);
    EXPECT_EQ(parent->messages[0].first, child);
    EXPECT_EQ(parent->messages[0].second, -1);

    RecordingLayer* orphan = RecordingLayer::make("Touch.xml", SwallowAll);
    eng::Node* plain = eng::Node::create();
    parent->addChild(plain);
    // The layer is now the grandparent of the sender. Messages go to the direct parent and are not
    // passed further up, so the count stays at 1.
    plain->addChild(orphan);
    orphan->sendMsgToParent(3);  // a plain node hears nothing, and nothing breaks
    EXPECT_EQ(parent->messages.size(), 1u);
}

TEST_F(LayoutTouchTest, CloseRemovesOnTheNextActionStep) {
    RecordingLayer* layer = open(PassThrough);
    // Holds the layer past its removal, so that its parent can still be read afterwards.
    eng::RefPtr<RecordingLayer> keep(layer);
    layer->close();
    // close() does not take the layer out at once; it is still in the scene until the next step,
    // so code running after the call can still rely on its parent.
    EXPECT_EQ(layer->getParent(), harness.scene());
    harness.step();
    EXPECT_EQ(layer->getParent(), nullptr);
}

// A hook that takes its layer out of the tree must not leave the touch handler on a freed layer.
TEST_F(LayoutTouchTest, HookMayRemoveItsOwnLayer) {
    struct SelfRemoving : RecordingLayer {
        using RecordingLayer::RecordingLayer;
        void clickBtnEnd(eng::Node*) override { removeFromParent(); }
    };
    uitest::addFrame("btn.png", 60, 60);
    content.writeLayout("Touch.xml", "width=\"400\" height=\"300\"", kRows);
    // Built by hand, so init() has to be called here. The new object starts with one reference and
    // the scene adds a second; releasing the first means that removeFromParent() in the hook gives
    // up the last one the test set up, in the middle of the touch handler.
    auto* layer = new SelfRemoving("Touch.xml", PassThrough);
    ASSERT_TRUE(layer->init());
    harness.scene()->addChild(layer);
    layer->release();  // the scene holds the only reference
    harness.tap({100, 100});
    EXPECT_EQ(harness.scene()->getChildrenCount(), 0u);
}

}  // namespace
