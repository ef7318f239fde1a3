// The per-frame update of layout-built backdrops: sideways scrolling with wrap-around, and
// turning about a centre with elements jumping back at the wrap angle.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/game/ui/UiTestSupport.h"

namespace {

using uitest::UiTest;

class LayoutUpdateTest : public UiTest {
protected:
    TovaEditorBaseLayer* build(const std::string& header, const std::string& rows) {
        uitest::addFrame("w50.png", 50, 20);
        content.writeLayout("Moving.xml", header, rows);
        TovaEditorBaseLayer* layer = TovaEditorBaseLayer::create("Moving.xml");
        harness.scene()->addChild(layer);
        return layer;
    }
    static float worldX(eng::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()).x; }
};

TEST_F(LayoutUpdateTest, ElementLeavingOnTheLeftJumpsRightByWidthPlusItsOwn) {
    TovaEditorBaseLayer* layer = build("width=\"960\" height=\"640\"",
                                       "<ROW type=\"layer\" layer=\"0\" speed=\"-100\"/>"
                                       "<ROW type=\"png\" layer=\"0\" fullpath=\"w50.png\" key=\"e\" posx=\"30\"/>"
                                       "<ROW type=\"png\" layer=\"0\" fullpath=\"w50.png\" key=\"f\" posx=\"500\"/>");
    eng::Sprite* e = layer->getSpriteByKey("e");
    eng::Sprite* f = layer->getSpriteByKey("f");
    // 0.5 s: sub-layer at -50, e's right edge at -50 + 30 + 25 = 5: still in.
    layer->update(0.5f);
    EXPECT_FLOAT_EQ(layer->getShows()[0].node->getPositionX(), -50.f);
    EXPECT_FLOAT_EQ(e->getPositionX(), 30.f);
    // 0.1 s more: right edge at -5, past the layer's left edge: e jumps right by 960 + 50.
    layer->update(0.1f);
    EXPECT_FLOAT_EQ(e->getPositionX(), 1040.f);
    EXPECT_FLOAT_EQ(worldX(e), 980.f);
    EXPECT_FLOAT_EQ(f->getPositionX(), 500.f);
}

TEST_F(LayoutUpdateTest, ElementLeavingOnTheRightJumpsLeftAndSpeedFactorScales) {
    TovaEditorBaseLayer* layer = build("width=\"960\" height=\"640\"",
                                       "<ROW type=\"layer\" layer=\"0\" speed=\"100\"/>"
                                       "<ROW type=\"png\" layer=\"0\" fullpath=\"w50.png\" key=\"e\" posx=\"930\"/>");
    layer->setPosition(40, 0);  // the wrap edges follow the layer
    layer->setSpeedFactor(0.5f);
    eng::Sprite* e = layer->getSpriteByKey("e");
    // After 1 s at 50 points/s the left edge is at 40 + 50 + 930 - 25 = 995: still in.
    layer->update(1.f);
    EXPECT_FLOAT_EQ(layer->getShows()[0].node->getPositionX(), 50.f);
    EXPECT_FLOAT_EQ(e->getPositionX(), 930.f);
    // After 2 s: 1045, past the right edge at 40 + 960.
    layer->update(1.f);
    EXPECT_FLOAT_EQ(e->getPositionX(), 930.f - 1010.f);
}

TEST_F(LayoutUpdateTest, RingTurnsAndWrapsPastTheBeginAngle) {
    TovaEditorBaseLayer* layer =
        build("width=\"1136\" height=\"640\" sphere=\"true\" circleX=\"0.5\" circleY=\"100\" rotationBegin=\"-60\" "
              "rotationEnd=\"60\"",
              "<ROW type=\"layer\" layer=\"0\" speed=\"-30\"/>"
              "<ROW type=\"png\" layer=\"0\" fullpath=\"w50.png\" key=\"e\" posx=\"0\" posy=\"200\"/>");
    eng::Node* ring = layer->getShows()[0].node.get();
    eng::Sprite* e = layer->getSpriteByKey("e");
    auto worldAngle = [&] {
        eng::Vec2 v = ring->convertToWorldSpace(e->getPosition()) - ring->convertToWorldSpace(eng::Vec2());
        return eng::radToDeg(std::atan2(v.x, v.y));  // clockwise from straight up
    };
    layer->update(1.f);  // turned 30 degrees counter-clockwise: -30 is still before the wrap
    EXPECT_FLOAT_EQ(ring->getRotation(), -30.f);
    EXPECT_NEAR(worldAngle(), -30.f, 1e-3);
    EXPECT_NEAR(e->getPositionX(), 0.f, 1e-4);

    layer->update(1.5f);  // -75: past -60, so it jumps 120 degrees forward to +45
    EXPECT_NEAR(e->getPositionX(), 200.f * std::sin(eng::degToRad(120.f)), 1e-3);
    EXPECT_NEAR(e->getPositionY(), 200.f * std::cos(eng::degToRad(120.f)), 1e-3);
    EXPECT_NEAR(worldAngle(), 45.f, 1e-3);
}

TEST_F(LayoutUpdateTest, ElementAtTheRingCentreNeverWraps) {
    TovaEditorBaseLayer* layer =
        build("width=\"1136\" height=\"640\" sphere=\"true\" circleX=\"0.5\" circleY=\"100\" rotationBegin=\"10\" "
              "rotationEnd=\"60\"",
              "<ROW type=\"layer\" layer=\"0\" speed=\"10\"/>"
              "<ROW type=\"png\" layer=\"0\" fullpath=\"w50.png\" key=\"e\"/>");
    // The centre has angle 0, which is below the begin angle of 10 degrees: it is rotated, but
    // a rotation about its own place leaves it there.
    layer->update(1.f);
    EXPECT_EQ(layer->getSpriteByKey("e")->getPosition(), eng::Vec2(0, 0));
}

TEST_F(LayoutUpdateTest, ShippedBackdropScrollsWithoutGaps) {
    // The game scene's backdrop, from the shipped files: every strip covers the screen's full
    // width at every moment, on the widest screen the game supports.
    // Picture sizes the backdrop is laid out for.
    uitest::addFrame("BG/bg_sky.png", 1600, 640);
    uitest::addFrame("BG/bg_mountain.png", 800, 360);
    uitest::addFrame("BG/bg_hill.png", 800, 200);
    TovaEditorBaseLayer* bg = TovaEditorBaseLayer::create("BG.xml");
    ASSERT_NE(bg, nullptr);
    harness.scene()->addChild(bg);
    const float widest = 640.f * 21.f / 9.f;  // 21:9
    for (const char* strip : {"sky", "mountain", "hill"}) {
        eng::Node* node = bg->getLayerByKey(strip);
        ASSERT_NE(node, nullptr) << strip;
        for (int frame = 0; frame < 60 * 120; frame += 7) {
            bg->update(7.f / 60.f);
            // Union of the strip's tiles in world x must cover [0, widest].
            std::vector<std::pair<float, float>> spans;
            for (eng::Node* tile : node->getChildren()) {
                const float wx = node->convertToWorldSpace(tile->getPosition()).x;
                const float w = tile->getContentSize().width;
                spans.emplace_back(wx - w / 2, wx + w / 2);
            }
            std::sort(spans.begin(), spans.end());
            float covered = 0.f;
            for (const auto& [from, to] : spans)
                if (from <= covered + 0.5f) covered = std::max(covered, to);
            ASSERT_GE(covered, widest) << strip << " frame " << frame;
        }
    }
}

}  // namespace
