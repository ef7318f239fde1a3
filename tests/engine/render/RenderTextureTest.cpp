/*
 * Draws node trees into off-screen images and checks their pixels, both in memory and after a
 * round trip through a PNG file. The harness supplies the running scene, a writable folder and the
 * captured log; one test starts it without a scene to reach the failure path. Nodes are placed in
 * points counted up from the bottom, while image rows count down from the top, so the expected
 * rectangles are flipped vertically.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "testing/Harness.h"

namespace {

using eng::Color4B;
using eng::LayerColor;
using eng::RenderTexture;
using rendertest::onlyRectIs;

// Untouched pixels of a render texture are fully transparent, whereas the screenshot below has an
// opaque black background.
const Color4B kClear(0, 0, 0, 0);
const Color4B kRed(255, 0, 0, 255);

// A 40 x 30 point panel with a red 20 x 10 block at (5, 5) inside it.
eng::Node* panel() {
    eng::Node* node = eng::Node::create();
    node->setContentSize(eng::Size(40, 30));
    LayerColor* block = LayerColor::create(kRed, 20, 10);
    block->setPosition(5, 5);
    node->addChild(block);
    return node;
}

class RenderTextureTest : public testing::Test {
protected:
    mrtest::Harness h;
};

TEST_F(RenderTextureTest, CapturesANodeInItsOwnSpaceWhereverItSits) {
    // These transforms would move, shrink or turn the panel out of the image if either node's own
    // placement leaked into the capture.
    eng::Node* parent = eng::Node::create();
    parent->setPosition(500, 300);
    parent->setScale(0.5f);
    eng::Node* node = panel();
    node->setPosition(9000, -4000);
    node->setScale(3.f);
    node->setRotation(30);
    parent->addChild(node);
    h.scene()->addChild(parent);

    // Scale is pixels per point: at 2 the image is 80 x 60 and the block fills {10, 30, 50, 50}.
    for (float scale : {1.f, 2.f}) {
        SCOPED_TRACE(scale);
        RenderTexture* rt = RenderTexture::create(40, 30, scale);
        ASSERT_NE(rt, nullptr);
        rt->render(node);
        ASSERT_EQ(rt->getImage().width, int(40 * scale));
        ASSERT_EQ(rt->getImage().height, int(30 * scale));
        // y up 5..15 of 30 is rows 15..25 from the top.
        const eng::PixelRect want{int(5 * scale), int(15 * scale), int(25 * scale), int(25 * scale)};
        EXPECT_TRUE(onlyRectIs(rt->getImage(), want, kRed, kClear));
    }
}

TEST_F(RenderTextureTest, SavedPngReadsBackWithTheSamePixels) {
    RenderTexture* rt = RenderTexture::create(40, 30);
    eng::Node* node = panel();
    LayerColor* glass = LayerColor::create(Color4B(255, 0, 0, 128), 10, 10);  // half-transparent red
    // Covers columns 28 to 37 and rows 2 to 11 (30 - 28 up to 30 - 18). The red block ends before
    // column 25, so the glass lies over transparent pixels alone.
    glass->setPosition(28, 18);
    node->addChild(glass);
    rt->render(node);
    const std::string path = h.writablePath() + "/panel.png";
    ASSERT_TRUE(rt->saveToFile(path));

    const eng::PixelBuffer back = rendertest::readPng(path);
    ASSERT_EQ(back.width, 40);
    ASSERT_EQ(back.height, 30);
    EXPECT_EQ(back.pixel(10, 20), kRed);
    EXPECT_EQ(back.pixel(0, 0), kClear);
    EXPECT_EQ(back.pixel(30, 5), Color4B(255, 0, 0, 128));  // straight alpha in the file
    int differing = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const Color4B c = rt->getImage().pixel(x, y);
            // Only opaque and fully transparent pixels are compared one to one: multiplying by
            // alpha leaves opaque colours as they are, and kClear is zero in either form. The
            // half-transparent colour is checked by value above.
            if (c.a == 255 || c.a == 0) differing += back.pixel(x, y) == c ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(RenderTextureTest, UnusableSizesAndPathsFailWithALogLine) {
    // A zero width, a zero scale and an oversized width each give null, so callers have to test
    // the result before rendering.
    EXPECT_EQ(RenderTexture::create(0, 30), nullptr);
    EXPECT_EQ(RenderTexture::create(40, 30, 0.f), nullptr);
    EXPECT_EQ(RenderTexture::create(100000, 30), nullptr);
    EXPECT_TRUE(h.loggedContaining("RenderTexture: unsupported size"));

    RenderTexture* rt = RenderTexture::create(4, 4);
    // The size is valid here, so the failure comes from the path: saving does not create missing
    // folders.
    EXPECT_FALSE(rt->saveToFile(h.writablePath() + "/missing/folder/shot.png"));
    EXPECT_TRUE(h.loggedContaining("RenderTexture: cannot save"));
}

TEST_F(RenderTextureTest, SystemFontLabelLeavesTextPixels) {
    eng::Label* label = eng::Label::createWithSystemFont("Hi!", "", 24);
    const eng::Size size = label->getContentSize();
    ASSERT_GT(size.width, 0);
    // A node is captured in its own space, so an image of the label's content size frames the text
    // without any positioning.
    RenderTexture* rt = RenderTexture::create(size.width, size.height);
    rt->render(label);
    const int inked = rendertest::countNot(rt->getImage(), kClear);
    const int all = rt->getImage().width * rt->getImage().height;
    // Glyph shapes depend on the system font, so the count is bounded loosely: enough pixels to
    // prove that something was drawn.
    EXPECT_GT(inked, 20);
    EXPECT_LT(inked, all / 2);  // text, not a filled box
}

TEST_F(RenderTextureTest, ScreenshotDrawsTheRunningSceneAtTheFrameSize) {
    LayerColor* block = LayerColor::create(kRed, 100, 40);
    block->setPosition(200, 0);
    h.scene()->addChild(block);
    const std::string path = h.writablePath() + "/shot.png";
    ASSERT_TRUE(eng::saveScreenshot(path, eng::Size(568, 320)));  // half the 1136 x 640 frame
    const eng::PixelBuffer shot = rendertest::readPng(path);
    ASSERT_EQ(shot.width, 568);
    ASSERT_EQ(shot.height, 320);
    // The block spans 200 to 300 across and 0 to 40 up. Halved, that is columns 100 to 149 and the
    // bottom 20 rows, 300 to 319.
    EXPECT_TRUE(onlyRectIs(shot, {100, 300, 150, 320}, kRed, Color4B(0, 0, 0, 255)));
}

// Not part of the fixture, whose harness is already built with default options by the time a test
// body runs.
TEST(ScreenshotWithoutScene, FailsWithALogLine) {
    mrtest::Harness::Options options;
    options.runScene = false;
    mrtest::Harness h(options);
    EXPECT_FALSE(eng::saveScreenshot(h.writablePath() + "/shot.png", eng::Size(100, 100)));
    EXPECT_TRUE(h.loggedContaining("Screenshot: no running scene"));
}

}  // namespace
