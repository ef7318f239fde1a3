// Building a layer from a layout: sub-layers, elements, their placement and the key registries.
#include <gtest/gtest.h>

#include "engine/nodes/Label.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using uitest::UiTest;

// Registers two picture frames, writes a layout as T.xml and builds a real layer from it. The
// tests then read the result back in two ways: through getShows(), which lists the sub-layers with
// their elements, and through the lookups by key, which are kept per kind of node. Skipped rows
// and repeated keys are checked through the log.
class LayoutBuildTest : public UiTest {
protected:
    void SetUp() override {
        uitest::addFrame("a.png", 40, 20);
        uitest::addFrame("b.png", 10, 10);
    }
    // The layer goes into the scene, which keeps it alive, so tests can use the returned plain
    // pointer. A failed create gives null, hence the ASSERT_NE in the tests that call this.
    TovaEditorBaseLayer* build(const std::string& header, const std::string& rows) {
        content.writeLayout("T.xml", header, rows);
        TovaEditorBaseLayer* layer = TovaEditorBaseLayer::create("T.xml");
        if (layer) harness.scene()->addChild(layer);
        return layer;
    }
};

TEST_F(LayoutBuildTest, SubLayersAreBuiltInNumberOrderWithTheirElements) {
    // The rows are out of order on purpose: picture "one" comes before the row of its own
    // sub-layer 1, and sub-layer 1 before sub-layer 0. The builder therefore can't attach elements
    // in a single pass over the rows as they stand.
    TovaEditorBaseLayer* layer = build("width=\"960\" height=\"640\"",
                                       "<ROW type=\"png\" layer=\"1\" fullpath=\"a.png\" key=\"one\"/>"
                                       "<ROW type=\"layer\" layer=\"1\" zorder=\"-3\" speed=\"5\" key=\"front\"/>"
                                       "<ROW type=\"png\" layer=\"0\" fullpath=\"a.png\" key=\"zero\"/>"
                                       "<ROW type=\"layer\" layer=\"0\" zorder=\"7\" speed=\"-2\" key=\"back\"/>"
                                       "<ROW type=\"png\" layer=\"1\" fullpath=\"b.png\" key=\"two\"/>");
    ASSERT_NE(layer, nullptr);
    const auto& shows = layer->getShows();
    ASSERT_EQ(shows.size(), 2u);
    // The position in getShows() follows the layer number, which the node also carries as its tag.
    // The z-order has no say: sub-layer 0 comes first although its 7 is above the -3 of sub-layer
    // 1.
    EXPECT_EQ(shows[0].node->getTag(), 0);
    EXPECT_EQ(shows[0].node->getLocalZOrder(), 7);
    EXPECT_EQ(shows[0].speed, -2.f);
    EXPECT_EQ(shows[0].key, "back");
    EXPECT_EQ(shows[1].node->getTag(), 1);
    EXPECT_EQ(shows[1].node->getLocalZOrder(), -3);
    EXPECT_EQ(shows[1].node->getParent(), layer);
    EXPECT_EQ(shows[1].node->getPosition(), eng::Vec2(0, 0));  // scrolling mode: at the origin
    ASSERT_EQ(shows[0].elements.size(), 1u);
    EXPECT_EQ(shows[0].elements[0].get(), layer->getSpriteByKey("zero"));
    // Within a sub-layer the elements keep the order of their rows, "one" before "two", even with
    // rows of other kinds between them.
    ASSERT_EQ(shows[1].elements.size(), 2u);
    EXPECT_EQ(shows[1].elements[0].get(), layer->getSpriteByKey("one"));
    EXPECT_EQ(shows[1].elements[1].get(), layer->getSpriteByKey("two"));
    EXPECT_EQ(layer->getSpriteByKey("two")->getParent(), shows[1].node.get());
    EXPECT_EQ(layer->getLayerByKey("front"), shows[1].node.get());
    EXPECT_EQ(layer->getLayerByKey("none"), nullptr);
}

TEST_F(LayoutBuildTest, ElementsTakeTheirRowsLooks) {
    // Screen 1136 x 640 against a 960 x 600 design: dw = 176, dh = 40.
    TovaEditorBaseLayer* layer = build(
        "width=\"960\" height=\"600\"",
        "<ROW type=\"layer\" layer=\"0\"/>"
        "<ROW type=\"png\" layer=\"0\" fullpath=\"a.png\" key=\"pic\" posx=\"10\" posy=\"20\" adapter=\"8\" "
        "zorder=\"4\" scale=\"2\" rotate=\"30\" opacity=\"300\" flipx=\"1\"/>"
        "<ROW type=\"btn\" layer=\"0\" fullpath=\"b.png\" key=\"go\" posx=\"10\" posy=\"20\" adapter=\"4\" flipy=\"5\"/>"
        "<ROW type=\"FontTTF\" layer=\"0\" fullpath=\"FontFiles/system.ttf\" key=\"sys\" value=\"Hi\" extension=\"30\" "
        "anchor=\"0\" red=\"266\" green=\"0\" blue=\"-1\"/>"
        "<ROW type=\"FontTTF\" layer=\"0\" fullpath=\"FontFiles/other.ttf\" key=\"ttf\" extension=\"20\" anchor=\"99\"/>"
        "<ROW type=\"9sprite\" layer=\"0\" fullpath=\"a.png\" key=\"panel\" width=\"300\" height=\"120\"/>"
        "<ROW type=\"xiaoguotu\" layer=\"0\" fullpath=\"a.png\" key=\"fx\"/>"
        "<ROW type=\"Particle\" layer=\"0\" fullpath=\"a.png\" key=\"sparks\"/>"
        "<ROW type=\"armature\" layer=\"0\" fullpath=\"NoSuchArmature\" key=\"arm\"/>"
        "<ROW type=\"gizmo\" layer=\"0\" fullpath=\"a.png\" key=\"unknownKind\"/>");
    ASSERT_NE(layer, nullptr);

    eng::Sprite* pic = layer->getSpriteByKey("pic");
    ASSERT_NE(pic, nullptr);
    // Adapter 8 adds the whole difference between screen and design: 10 + 176 = 186 and 20 + 40 =
    // 60.
    EXPECT_EQ(pic->getPosition(), eng::Vec2(186, 60));
    EXPECT_EQ(pic->getLocalZOrder(), 4);
    EXPECT_EQ(pic->getScale(), 2.f);
    EXPECT_EQ(pic->getRotation(), 30.f);
    // Opacity keeps just the low byte: 300 becomes 300 - 256 = 44, and is not clamped to 255.
    EXPECT_EQ(pic->getOpacity(), 300 & 0xff);
    EXPECT_TRUE(pic->isFlippedX());
    EXPECT_FALSE(pic->isFlippedY());
    EXPECT_EQ(pic->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));

    eng::Sprite* go = layer->getBtnByKey("go");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(layer->getSpriteByKey("go"), nullptr);  // buttons are not pictures
    EXPECT_EQ(go->getName(), "go");
    // Adapter 4 adds half the difference: 10 + 88 = 98 and 20 + 20 = 40.
    EXPECT_EQ(go->getPosition(), eng::Vec2(98, 40));
    // The flag was written as 5, so a flip is not limited to the value 1.
    EXPECT_TRUE(go->isFlippedY());

    eng::Label* sys = layer->getLabelByKey("sys");
    ASSERT_NE(sys, nullptr);
    // Both labels have the row type FontTTF. The font path decides the kind: system.ttf gives a
    // system font here, other.ttf a TTF label. The extension column holds the font size.
    EXPECT_EQ(sys->getKind(), eng::Label::Kind::SystemFont);
    EXPECT_EQ(sys->getString(), "Hi");
    EXPECT_EQ(sys->getSystemFontSize(), 30.f);
    EXPECT_EQ(sys->getAnchorPoint(), eng::Vec2(0, 0));
    // Colour parts wrap to a byte as well: 266 - 256 = 10, and -1 becomes 255.
    EXPECT_EQ(sys->getColor(), eng::Color3B(10, 0, 255));

    eng::Label* ttf = layer->getLabelByKey("ttf");
    ASSERT_NE(ttf, nullptr);
    EXPECT_EQ(ttf->getKind(), eng::Label::Kind::TTF);
    // This row has no value, so the label shows the placeholder "123". Its anchor number 99 is not
    // a known one and falls back to the centre.
    EXPECT_EQ(ttf->getString(), "123");
    EXPECT_EQ(ttf->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));

    eng::NinePatchSprite* panel = layer->get9SpriteByKey("panel");
    ASSERT_NE(panel, nullptr);
    // The size comes from the row's width and height, not from the 40 x 20 frame.
    EXPECT_EQ(panel->getContentSize(), eng::Size(300, 120));

    // Rows that build nothing, and an unknown kind that builds a picture.
    EXPECT_EQ(layer->getSpriteByKey("fx"), nullptr);
    EXPECT_EQ(layer->getParticleByKey("sparks"), nullptr);
    EXPECT_EQ(layer->getArmatureByKey("arm"), nullptr);
    EXPECT_NE(layer->getSpriteByKey("unknownKind"), nullptr);
    // Nine element rows went in. The xiaoguotu, Particle and armature rows built nothing and leave
    // no empty entries behind, so six remain.
    EXPECT_EQ(layer->getShows()[0].elements.size(), 6u);
}

TEST_F(LayoutBuildTest, RingModePlacesSubLayersAtTheCentre) {
    TovaEditorBaseLayer* layer =
        build("width=\"1136\" height=\"640\" sphere=\"true\" circleX=\"0.25\" circleY=\"-300\"",
              "<ROW type=\"layer\" layer=\"0\"/>");
    ASSERT_NE(layer, nullptr);
    // The two values are read differently: circleX 0.25 is a share of the screen width, 0.25 *
    // 1136 = 284, while circleY -300 is used as it stands.
    EXPECT_EQ(layer->getShows()[0].node->getPosition(), eng::Vec2(284, -300));
}

TEST_F(LayoutBuildTest, KeysRegisterOnceAndEmptyKeysOnlyForButtons) {
    // Rows that share a key differ in posx, so the position tells which of them a lookup returns.
    TovaEditorBaseLayer* layer = build("width=\"960\" height=\"640\"",
                                       "<ROW type=\"layer\" layer=\"0\"/>"
                                       "<ROW type=\"btn\" layer=\"0\" fullpath=\"a.png\" key=\"dup\" posx=\"1\"/>"
                                       "<ROW type=\"btn\" layer=\"0\" fullpath=\"a.png\" key=\"dup\" posx=\"2\"/>"
                                       "<ROW type=\"png\" layer=\"0\" fullpath=\"a.png\" key=\"pic\" posx=\"1\"/>"
                                       "<ROW type=\"png\" layer=\"0\" fullpath=\"a.png\" key=\"pic\" posx=\"2\"/>"
                                       "<ROW type=\"png\" layer=\"0\" fullpath=\"a.png\"/>"
                                       "<ROW type=\"btn\" layer=\"0\" fullpath=\"b.png\" posx=\"3\"/>");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(harness.countLogged("multi btn : dup"), 1);
    EXPECT_EQ(harness.countLogged("multi Sprite : pic"), 1);
    // The first row with a key wins. A later one is logged and does not replace it, so posx is 1
    // and not 2.
    EXPECT_EQ(layer->getBtnByKey("dup")->getPositionX(), 1.f);
    EXPECT_EQ(layer->getSpriteByKey("pic")->getPositionX(), 1.f);
    // The button without a key can be found under the empty key, by its posx of 3. The picture
    // without a key is not registered at all.
    ASSERT_NE(layer->getBtnByKey(""), nullptr);
    EXPECT_EQ(layer->getBtnByKey("")->getPositionX(), 3.f);
    EXPECT_EQ(layer->getSpriteByKey(""), nullptr);
    // Every row is still built and shown.
    EXPECT_EQ(layer->getShows()[0].elements.size(), 6u);

    // Nodes a screen makes itself go through the same rules.
    layer->addLabel(eng::Label::create(), "late");
    // The first call registers the label silently; just this second one logs, which makes the
    // count 1.
    layer->addLabel(eng::Label::create(), "late");
    EXPECT_EQ(harness.countLogged("multi Label : late"), 1);
}

TEST_F(LayoutBuildTest, GapsAndDanglingSubLayerNumbersAreSkippedWithALogLine) {
    // Sub-layers 0 and 2 are valid and leave a gap at 1. The number 2147483647 is the largest
    // 32-bit int, so adding one to it to get a count would overflow; the range has to be checked
    // before the number is used for sizing or looping.
    TovaEditorBaseLayer* layer = build("width=\"960\" height=\"640\"",
                                       "<ROW type=\"layer\" layer=\"0\"/>"
                                       "<ROW type=\"layer\" layer=\"2\"/>"
                                       "<ROW type=\"layer\" layer=\"-1\"/>"
                                       "<ROW type=\"layer\" layer=\"2147483647\"/>"
                                       "<ROW type=\"png\" layer=\"2\" fullpath=\"a.png\" key=\"kept\"/>"
                                       "<ROW type=\"png\" layer=\"1\" fullpath=\"a.png\" key=\"inGap\"/>"
                                       "<ROW type=\"png\" layer=\"5\" fullpath=\"a.png\" key=\"orphan\"/>");
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(harness.logged("T.xml: no sub-layer 1, skipped"));
    EXPECT_TRUE(harness.logged("T.xml: row \"inGap\" names missing sub-layer 1, skipped"));
    EXPECT_TRUE(harness.logged("T.xml: row \"orphan\" names missing sub-layer 5, skipped"));
    EXPECT_TRUE(harness.logged("T.xml: sub-layer number -1 out of range, skipped"));
    EXPECT_TRUE(harness.logged("T.xml: sub-layer number 2147483647 out of range, skipped"));
    // A gap does not disturb the sub-layers after it: "kept" sits on sub-layer 2 and is built as
    // usual.
    ASSERT_NE(layer->getSpriteByKey("kept"), nullptr);
    EXPECT_EQ(layer->getSpriteByKey("inGap"), nullptr);
    EXPECT_EQ(layer->getSpriteByKey("orphan"), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 2u);
    layer->update(1.f);  // the empty entry is passed over
}

TEST_F(LayoutBuildTest, MissingLayoutBuildsAnEmptyLayerThatClaimsNoTouch) {
    // A missing file is no reason for create to return null. Callers get a working layer with a
    // design size of zero and learn of the problem from the log.
    TovaEditorBaseLayer* layer = TovaEditorBaseLayer::create("Missing.xml");
    ASSERT_NE(layer, nullptr);
    harness.scene()->addChild(layer);
    EXPECT_TRUE(harness.logged("Missing.xml"));
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(layer->getDesc().width, 0.f);
    // The origin is the one point that a zero-sized rectangle would still contain if its edges
    // counted as inside, so it is the strictest probe. The handler is called directly, without the
    // dispatcher.
    eng::Touch probe(0, eng::Vec2(0, 0));
    EXPECT_FALSE(layer->onTouchBegan(&probe));
}

TEST_F(LayoutBuildTest, MissingKeyObserverHearsFailedLookups) {
    TovaEditorBaseLayer* layer = build("width=\"960\" height=\"640\"",
                                       "<ROW type=\"layer\" layer=\"0\" key=\"l\"/>"
                                       "<ROW type=\"png\" layer=\"0\" fullpath=\"a.png\" key=\"pic\"/>");
    ASSERT_NE(layer, nullptr);
    std::vector<std::string> misses;
    // The observer is static and so shared by all layers, and this one holds a reference to the
    // local vector. It has to be cleared before the test ends, or a later failed lookup would
    // write to a dead object.
    TovaEditorBaseLayer::setMissingKeyObserver(
        [&](const std::string& layout, const char* registry, const std::string& key) {
            misses.push_back(layout + " " + registry + " " + key);
        });
    // These two lookups succeed and must leave no trace in the list.
    layer->getSpriteByKey("pic");
    layer->getLayerByKey("l");
    // "pic" exists, but as a picture. Each kind has its own registry, so asking for a button of
    // that name is a miss.
    layer->getBtnByKey("pic");
    layer->getLabelByKey("title");
    layer->getLayerByKey("x");
    TovaEditorBaseLayer::setMissingKeyObserver(nullptr);
    // An entry names the layout, the registry and the key, in the order of the lookups.
    EXPECT_EQ(misses, (std::vector<std::string>{"T.xml btn pic", "T.xml label title", "T.xml layer x"}));
}

}  // namespace
