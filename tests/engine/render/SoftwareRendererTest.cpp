#include <gtest/gtest.h>

#include <cmath>

#include "engine/director/Director.h"
#include "engine/nodes/ClippingRectNode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SoftwareRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "testing/Harness.h"

namespace {

using eng::Color3B;
using eng::Color4B;
using eng::LayerColor;
using eng::PixelRect;
using eng::SoftwareRenderer;
using eng::Sprite;
using eng::Vec2;
using rendertest::onlyRectIs;

const Color4B kBlack(0, 0, 0, 255);
const Color4B kWhite(255, 255, 255, 255);
const Color4B kRed(255, 0, 0, 255);

class SoftwareRendererTest : public testing::Test {
protected:
    // Draws `node` (and its children) as a scene would, into a fresh frame.
    static void draw(SoftwareRenderer& r, eng::Node* node) {
        r.beginFrame(eng::Size(float(r.getPixelsWide()) / r.getPixelsPerPoint(),
                               float(r.getPixelsHigh()) / r.getPixelsPerPoint()));
        node->visit(r, eng::Affine::identity());
        r.endFrame();
    }
    mrtest::Harness h;
};

TEST_F(SoftwareRendererTest, ColourLayerFillsExactlyItsRectangle) {
    struct Case {
        float x, y, scale;
        PixelRect want;  // rows counted from the top of a 64 x 48 point frame
    } cases[] = {
        {10, 5, 1, {10, 23, 40, 43}},
        {10, 5, 2, {20, 46, 80, 86}},
        {10.25f, 5.75f, 1, {10, 22, 40, 42}},  // centres decide: 10.5 is in, 40.5 and 42.5 are out
        {-20, 40, 1, {0, 0, 10, 8}},           // partly off the frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " x" << c.scale);
        SoftwareRenderer r(int(64 * c.scale), int(48 * c.scale), c.scale);
        LayerColor* layer = LayerColor::create(kRed, 30, 20);
        layer->setPosition(c.x, c.y);
        draw(r, layer);
        EXPECT_TRUE(onlyRectIs(r.image(), c.want, kRed, kBlack));
    }
}

TEST_F(SoftwareRendererTest, DirectorDrawsSpriteTopRowAtTheTop) {
    // Top row red, green, blue; bottom row white, yellow, cyan.
    const Color4B texels[] = {kRed, {0, 255, 0, 255}, {0, 0, 255, 255}, kWhite, {255, 255, 0, 255}, {0, 255, 255, 255}};
    Sprite* sprite = Sprite::createWithTexture(rendertest::textureOf(3, 2, {std::begin(texels), std::end(texels)}));
    sprite->setPosition(10.5f, 11);  // bottom-left corner at (9, 10) points
    h.scene()->addChild(sprite);
    eng::Director& d = eng::Director::instance();
    SoftwareRenderer r(1136, 640, d.getPixelsPerPoint());
    d.setRenderer(&r);
    h.step();
    d.setRenderer(nullptr);
    // Points y 10..12 are pixel rows 628..629 counted from the top.
    for (int i = 0; i < 6; ++i) {
        const int x = 9 + i % 3, y = 628 + i / 3;
        EXPECT_EQ(r.image().pixel(x, y), texels[i]) << "texel " << i;
    }
    EXPECT_EQ(rendertest::boundsOfNot(r.image(), kBlack).x0, 9);
    EXPECT_EQ(rendertest::countNot(r.image(), kBlack), 6);
}

TEST_F(SoftwareRendererTest, ScaledAndRotatedSpritesCoverTheirRegion) {
    SoftwareRenderer r(64, 64);
    Sprite* sprite = Sprite::createWithTexture(rendertest::solidTexture(8, 8, kWhite));
    sprite->setPosition(32, 32);

    sprite->setScale(3.f, 0.5f);  // 24 x 4 points around the centre
    draw(r, sprite);
    EXPECT_TRUE(onlyRectIs(r.image(), {20, 30, 44, 34}, kWhite, kBlack));

    sprite->setScale(2.f);  // 16 x 16 square turned into a diamond with half-diagonal 11.3
    sprite->setRotation(45);
    draw(r, sprite);
    const eng::PixelBuffer& img = r.image();
    const PixelRect bounds = rendertest::boundsOfNot(img, kBlack);
    EXPECT_GE(bounds.x0, 32 - 12);
    EXPECT_LE(bounds.x1, 32 + 12);
    EXPECT_GE(bounds.y0, 32 - 12);
    EXPECT_LE(bounds.y1, 32 + 12);
    EXPECT_EQ(img.pixel(32 + 10, 32), kWhite);  // along the axes, inside the diagonal
    EXPECT_EQ(img.pixel(32, 32 - 11), kWhite);
    EXPECT_EQ(img.pixel(32 + 7, 32 + 7), kBlack);  // corners of the unturned square are left out
    EXPECT_EQ(img.pixel(32 - 8, 32 - 8), kBlack);
    EXPECT_NEAR(rendertest::countNot(img, kBlack), 256, 24);  // the square's area
}

TEST_F(SoftwareRendererTest, ScaledSpriteIsFilteredBetweenTexels) {
    SoftwareRenderer r(16, 1);
    Sprite* sprite = Sprite::createWithTexture(rendertest::textureOf(2, 1, {kBlack, kWhite}));
    sprite->setAnchorPoint(Vec2());
    sprite->setScale(8.f, 1.f);
    draw(r, sprite);
    const eng::PixelBuffer& img = r.image();
    EXPECT_EQ(img.pixel(0, 0), kBlack);  // clamped at the edges
    EXPECT_EQ(img.pixel(15, 0), kWhite);
    for (int x = 1; x < 16; ++x) EXPECT_GE(img.pixel(x, 0).r, img.pixel(x - 1, 0).r) << x;
    EXPECT_NEAR(img.pixel(7, 0).r, 112, 2);  // 7.5 / 8 texels along: 7 / 16 of the way from black to white
    EXPECT_NEAR(img.pixel(8, 0).r, 143, 2);
}

TEST_F(SoftwareRendererTest, OpacityColourAndAlphaKindsBlendOverTheBackground) {
    const Color4B background(0, 0, 200, 255);
    struct Case {
        const char* what;
        Color4B texel;  // unused for a colour layer
        bool premultiplied;
        uint8_t opacity;
        Color3B color;
        bool layer;
        Color4B want;
    } cases[] = {
        // src * a + dst * (1 - a)
        {"straight, half opacity", kRed, false, 128, Color3B::white(), false, {128, 0, 100, 255}},
        {"straight, half-transparent texel", {128, 0, 0, 128}, false, 255, Color3B::white(), false, {64, 0, 100, 255}},
        // src + dst * (1 - a)
        {"premultiplied texel", {128, 0, 0, 128}, true, 255, Color3B::white(), false, {128, 0, 100, 255}},
        {"premultiplied, half opacity", {128, 0, 0, 128}, true, 128, Color3B::white(), false, {64, 0, 150, 255}},
        {"tinted", kWhite, false, 255, Color3B(255, 128, 0), false, {255, 128, 0, 255}},
        {"colour layer, quarter opacity", kWhite, false, 64, Color3B::white(), true, {64, 64, 214, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoftwareRenderer r(4, 4);
        r.setClearColor(background);
        eng::Node* node;
        if (c.layer) {
            node = LayerColor::create(Color4B(c.color.r, c.color.g, c.color.b, c.opacity), 4, 4);
        } else {
            node = Sprite::createWithTexture(rendertest::solidTexture(4, 4, c.texel, c.premultiplied));
            node->setAnchorPoint(Vec2());
            node->setColor(c.color);
            node->setOpacity(c.opacity);
        }
        draw(r, node);
        EXPECT_TRUE(rendertest::near(r.image().pixel(1, 2), c.want, 1)) << rendertest::str(r.image().pixel(1, 2));
    }
}

TEST_F(SoftwareRendererTest, ClipRectanglesNestByIntersection) {
    SoftwareRenderer r(64, 48);
    eng::Node* root = eng::Node::create();
    auto* outer = eng::ClippingRectNode::create(eng::Rect(10, 10, 30, 20));
    auto* inner = eng::ClippingRectNode::create(eng::Rect(20, 0, 40, 25));
    inner->addChild(LayerColor::create(kRed, 64, 48));
    outer->addChild(inner);
    root->addChild(outer);
    draw(r, root);
    // x in [20, 40), y up in [10, 25): rows 23..38 from the top.
    EXPECT_TRUE(onlyRectIs(r.image(), {20, 23, 40, 38}, kRed, kBlack));

    // Drawing after the clip node is unclipped again.
    root->addChild(LayerColor::create(kWhite, 5, 5));
    draw(r, root);
    EXPECT_EQ(r.image().pixel(0, 47), kWhite);
    EXPECT_EQ(r.image().pixel(20, 23), kRed);
}

TEST_F(SoftwareRendererTest, SharedEdgesAndSplitQuadsDrawEachPixelOnce) {
    // Half-white over black is 128; a pixel drawn twice would read 191.
    SoftwareRenderer r(40, 40);
    r.beginFrame(eng::Size(40, 40));
    auto quad = [](Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
        eng::Quad q;
        q.corners[0] = a;
        q.corners[1] = b;
        q.corners[2] = c;
        q.corners[3] = d;
        q.color = Color4B(255, 255, 255, 128);
        return q;
    };
    // Two parallelograms sharing a slanted edge, and below them a trapezoid (drawn as two
    // triangles) sharing their bottom edge. The edges run through pixel centres, where an
    // inclusive rule on both sides would draw twice.
    r.drawQuad(nullptr, quad({2.5f, 22.5f}, {10.5f, 22.5f}, {18.5f, 38.5f}, {10.5f, 38.5f}));
    r.drawQuad(nullptr, quad({10.5f, 22.5f}, {20.5f, 22.5f}, {28.5f, 38.5f}, {18.5f, 38.5f}));
    r.drawQuad(nullptr, quad({12.5f, 4.5f}, {24.5f, 4.5f}, {36.5f, 22.5f}, {2.5f, 22.5f}));
    r.endFrame();
    int half = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const uint8_t v = r.image().pixel(x, y).r;
            ASSERT_TRUE(v == 0 || v == 128) << x << "," << y << " = " << int(v);
            half += v == 128;
        }
    }
    // Areas: 8 * 16 and 10 * 16, plus (12 + 34) / 2 * 18.
    EXPECT_NEAR(half, 8 * 16 + 10 * 16 + (12 + 34) / 2 * 18, 20);
}

TEST_F(SoftwareRendererTest, KeepsNoTextureAliveOnceOthersReleaseIt) {
    SoftwareRenderer r(4, 4);
    eng::AutoreleasePool::instance().drain();
    const int64_t before = eng::Ref::liveCount();
    // Straight alpha: the renderer makes its own premultiplied copy of this one.
    Sprite* sprite = Sprite::createWithTexture(rendertest::solidTexture(4, 4, Color4B(255, 0, 0, 128)));
    sprite->setPosition(2, 2);
    draw(r, sprite);
    EXPECT_EQ(r.image().pixel(0, 0), Color4B(128, 0, 0, 255));
    eng::AutoreleasePool::instance().drain();
    r.beginFrame(eng::Size(4, 4));
    r.endFrame();
    EXPECT_EQ(eng::Ref::liveCount(), before);
}

TEST_F(SoftwareRendererTest, ExtremeTransformsDrawSafely) {
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        float x, y, scale, rotation;
        int covered;  // pixels of the 16 x 16 frame
    } cases[] = {
        {"far away", 3e9f, 3e9f, 1.f, 0.f, 0},
        {"far away, turned", -3e9f, 2e9f, 1.f, 10.f, 0},
        {"scaled to nothing", 8.f, 8.f, 1e-20f, 30.f, 0},
        {"not a number", nan, 8.f, 1.f, 0.f, 0},
        {"huge", 8.f, 8.f, 1e20f, 0.f, 256},
        {"huge, turned", 8.f, 8.f, 1e9f, 33.f, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoftwareRenderer r(16, 16);
        Sprite* sprite = Sprite::createWithTexture(rendertest::solidTexture(4, 4, kRed));
        sprite->setPosition(c.x, c.y);
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        draw(r, sprite);
        EXPECT_EQ(rendertest::countNot(r.image(), kBlack), c.covered);
        if (c.covered) {
            EXPECT_EQ(r.image().pixel(5, 9), kRed);
        }
    }
}

}  // namespace
