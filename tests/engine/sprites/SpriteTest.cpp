/*
 * Checks how a sprite turns a picture, its trimming, rotation and flips into the four corners,
 * texture coordinates and colour of one quad. Most tests build a frame on an in-memory texture,
 * hand it to a sprite and call computeQuad with the identity transform, which leaves the corners
 * in the sprite's own space. The last test goes through the director and a recording renderer
 * instead, so that node transforms and visibility take part too.
 */
#include "engine/nodes/Sprite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nodes/Scene.h"
#include "tests/engine/sprites/RecordingRenderer.h"
#include "tests/engine/sprites/SpriteTestSupport.h"

namespace {

using eng::Affine;
using eng::Quad;
using eng::Rect;
using eng::Size;
using eng::Sprite;
using eng::SpriteFrame;
using eng::Vec2;
using testing::HasSubstr;
using spritetest::makeTexture;

// The base fixture empties the director and the shared caches before and after each test, so a
// frame name registered in one test cannot satisfy a lookup in another.
class SpriteTest : public spritetest::PictureTest {};

// Both arrays run bottom-left, bottom-right, top-right, top-left. The caller must pass at least
// four expected points, since the index is unchecked; the small tolerance absorbs float rounding
// in fractions such as 0.1 and 0.6.
void expectNear(const Vec2 actual[4], const std::vector<Vec2>& expected, const char* what) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i].x, expected[size_t(i)].x, 1e-5) << what << " corner " << i;
        EXPECT_NEAR(actual[i].y, expected[size_t(i)].y, 1e-5) << what << " corner " << i;
    }
}

TEST_F(SpriteTest, MissingPicturesGiveEmptySpritesExceptForImageFiles) {
    // Capturing starts before the lookup so that its one message is caught.
    spritetest::LogCapture log;
    Sprite* missing = Sprite::createWithSpriteFrameName("PX/nothing.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getTexture(), nullptr);
    EXPECT_EQ(missing->getContentSize(), Size());
    EXPECT_EQ(missing->getAnchorPoint(), Vec2(0.5f, 0.5f));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], HasSubstr("\"PX/nothing.png\""));

    ASSERT_NE(Sprite::createWithSpriteFrame(nullptr), nullptr);
    ASSERT_NE(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::create("absent.png"), nullptr) << "an image file that cannot be loaded makes no sprite";
    Quad q;
    // Without a texture there is nothing to place, so computeQuad answers false and q must not be
    // read.
    EXPECT_FALSE(missing->computeQuad(Affine::identity(), q));
}

TEST_F(SpriteTest, ContentSizeIsTheUntrimmedSizeAndFramesCanBeSwapped) {
    eng::Texture* tex = makeTexture(100, 50);
    // Only 10 x 6 pixels are stored of a picture that was 20 x 14 before its empty border was cut.
    // The sprite must report 20 x 14, or trimming a picture would shift whatever is laid out
    // around it.
    SpriteFrame* trimmed = SpriteFrame::create(tex, Rect(0, 0, 10, 6), false, Vec2(3, -2), Size(20, 14));
    eng::SpriteFrameCache::instance().addSpriteFrame(trimmed, "trimmed.png");
    Sprite* s = Sprite::createWithSpriteFrameName("trimmed.png");
    EXPECT_EQ(s->getSpriteFrame(), trimmed);
    EXPECT_EQ(s->getContentSize(), Size(20, 14));

    Sprite* whole = Sprite::createWithTexture(tex);
    EXPECT_EQ(whole->getContentSize(), Size(100, 50));
    EXPECT_EQ(whole->getSpriteFrame()->getRect(), Rect(0, 0, 100, 50));

    // Changing the frame resizes the node as well, here from 100 x 50 to 20 x 14.
    whole->setSpriteFrame("trimmed.png");
    EXPECT_EQ(whole->getContentSize(), Size(20, 14));
    // Started only now, so the single line counted below belongs to the failed lookup of
    // "gone.png".
    spritetest::LogCapture log;
    whole->setSpriteFrame("gone.png");
    EXPECT_EQ(whole->getSpriteFrame(), trimmed) << "a missing name keeps the picture";
    EXPECT_EQ(log.lines().size(), 1u);
}

// Frames on a 100 x 50 texture: a 30 x 10 picture at (10, 20), stored plainly or turned.
TEST_F(SpriteTest, QuadPlacesTheTrimmedPartAndMapsRotationAndFlipsToUVs) {
    eng::Texture* tex = makeTexture(100, 50);
    // Texture coordinates are pixels divided by the texture size, with v growing downwards: u runs
    // from 10/100 to 40/100 and v from 20/50 to 30/50. The picture's bottom edge therefore has the
    // larger v, 0.6.
    SpriteFrame* plain = SpriteFrame::create(tex, Rect(10, 20, 30, 10));
    // The rectangle keeps the upright 30 x 10 size although the stored block is 10 x 30, so u
    // spans 10/100 to 20/100 and v spans 20/50 to 50/50.
    SpriteFrame* rotated = SpriteFrame::create(tex, Rect(10, 20, 30, 10), true);
    // The untrimmed centre is (20, 10), so the part's centre is (23, 8) and its corners run from
    // (8, 3) to (38, 13). A flip mirrors the offset too: flipped x puts the centre at 17 and the
    // part at 2 to 32, flipped y puts it at 12 and the part at 7 to 17.
    SpriteFrame* trimmed = SpriteFrame::create(tex, Rect(10, 20, 30, 10), false, Vec2(3, -2), Size(40, 20));
    struct Case {
        const char* what;
        SpriteFrame* frame;
        bool flipX, flipY;
        std::vector<Vec2> corners;  // bottom-left, bottom-right, top-right, top-left
        std::vector<Vec2> uv;
    };
    const std::vector<Vec2> full = {{0, 0}, {30, 0}, {30, 10}, {0, 10}};
    const Case cases[] = {
        {"plain", plain, false, false, full, {{0.1f, 0.6f}, {0.4f, 0.6f}, {0.4f, 0.4f}, {0.1f, 0.4f}}},
        {"plain flipped x", plain, true, false, full, {{0.4f, 0.6f}, {0.1f, 0.6f}, {0.1f, 0.4f}, {0.4f, 0.4f}}},
        {"plain flipped y", plain, false, true, full, {{0.1f, 0.4f}, {0.4f, 0.4f}, {0.4f, 0.6f}, {0.1f, 0.6f}}},
        // Stored a quarter turn clockwise in the 10 x 30 block at (10, 20): the picture's top
        // edge is the block's right edge.
        {"rotated", rotated, false, false, full, {{0.1f, 0.4f}, {0.1f, 1.0f}, {0.2f, 1.0f}, {0.2f, 0.4f}}},
        {"rotated flipped x", rotated, true, false, full, {{0.1f, 1.0f}, {0.1f, 0.4f}, {0.2f, 0.4f}, {0.2f, 1.0f}}},
        {"rotated flipped y", rotated, false, true, full, {{0.2f, 0.4f}, {0.2f, 1.0f}, {0.1f, 1.0f}, {0.1f, 0.4f}}},
        // Untrimmed 40 x 20; the part's centre is 3 right and 2 down of the centre.
        {"trimmed", trimmed, false, false, {{8, 3}, {38, 3}, {38, 13}, {8, 13}},
         {{0.1f, 0.6f}, {0.4f, 0.6f}, {0.4f, 0.4f}, {0.1f, 0.4f}}},
        {"trimmed flipped x", trimmed, true, false, {{2, 3}, {32, 3}, {32, 13}, {2, 13}},
         {{0.4f, 0.6f}, {0.1f, 0.6f}, {0.1f, 0.4f}, {0.4f, 0.4f}}},
        {"trimmed flipped y", trimmed, false, true, {{8, 7}, {38, 7}, {38, 17}, {8, 17}},
         {{0.1f, 0.4f}, {0.4f, 0.4f}, {0.4f, 0.6f}, {0.1f, 0.6f}}},
    };
    // A new sprite per case keeps flips from carrying over.
    for (const Case& c : cases) {
        Sprite* s = Sprite::createWithSpriteFrame(c.frame);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        Quad q;
        ASSERT_TRUE(s->computeQuad(Affine::identity(), q)) << c.what;
        expectNear(q.corners, c.corners, c.what);
        expectNear(q.uv, c.uv, c.what);
    }
}

// Stores a 3 x 2 picture as the atlas generator does (turned: picture pixel (px, py) at texture
// pixel (x + h - 1 - py, y + px)) and checks each quad corner samples the picture's own corner.
TEST_F(SpriteTest, CornersSampleThePicturesCornersWhetherStoredTurnedOrNot) {
    const int w = 3, h = 2, ox = 2, oy = 1, tw = 8, th = 8;
    // Gives values from 10 to 210, which fit a byte and differ from the zero background, so
    // sampling outside the picture shows up as a mismatch.
    auto colour = [](int px, int py) { return uint8_t(10 + px * 50 + py * 100); };
    for (bool turned : {false, true}) {
        std::vector<uint8_t> pixels(tw * th * 4, 0);
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                int tx = turned ? ox + h - 1 - py : ox + px;
                int ty = turned ? oy + px : oy + py;
                // Only the first of the four bytes of a pixel is written, and the sampling below
                // reads that same byte.
                pixels[size_t(ty * tw + tx) * 4] = colour(px, py);
            }
        eng::Texture* tex = eng::Texture::createWithRGBA(tw, th, pixels, false);
        SpriteFrame* frame = SpriteFrame::create(tex, Rect(ox, oy, w, h), turned);
        // Bit 0 flips x and bit 1 flips y, so 0 to 3 covers both, either and neither.
        for (int flips = 0; flips < 4; ++flips) {
            bool fx = flips & 1, fy = flips & 2;
            SCOPED_TRACE(testing::Message() << "turned " << turned << " flipX " << fx << " flipY " << fy);
            Sprite* s = Sprite::createWithSpriteFrame(frame);
            s->setFlippedX(fx);
            s->setFlippedY(fy);
            Quad q;
            ASSERT_TRUE(s->computeQuad(Affine::identity(), q));
            // Quad corners lie on pixel edges, where the pixel to sample is ambiguous. Knowing the
            // centre tells which way is inward, so half a pixel that way lands in the middle of
            // the corner pixel. Unturned and unflipped, the bottom-left corner is at texel (2, 3)
            // and the centre at (3.5, 2), giving (2.5, 2.5): pixel (2, 2), which holds picture
            // pixel (0, 1).
            Vec2 centre = (q.uv[0] + q.uv[1] + q.uv[2] + q.uv[3]) / 4.f;
            // Quad corners as picture corners (px, py), y down: BL, BR, TR, TL.
            const int expectedPx[4] = {0, w - 1, w - 1, 0}, expectedPy[4] = {h - 1, h - 1, 0, 0};
            for (int i = 0; i < 4; ++i) {
                Vec2 t(q.uv[i].x * tw, q.uv[i].y * th);
                float sx = t.x + (centre.x * tw > t.x ? 0.5f : -0.5f);
                float sy = t.y + (centre.y * th > t.y ? 0.5f : -0.5f);
                uint8_t sampled = pixels[size_t(int(std::floor(sy)) * tw + int(std::floor(sx))) * 4];
                // A flip leaves the quad corner in place and shows the opposite picture corner
                // there: with flip x, bottom-left expects px 2 instead of 0.
                int px = fx ? w - 1 - expectedPx[i] : expectedPx[i];
                int py = fy ? h - 1 - expectedPy[i] : expectedPy[i];
                EXPECT_EQ(sampled, colour(px, py)) << "corner " << i;
            }
        }
    }
}

TEST_F(SpriteTest, VertexColourIsTheDisplayedColourPremultipliedForPremultipliedTextures) {
    struct Case {
        bool premultiplied;
        eng::Color4B expected;
    };
    // Alpha 128 scales the premultiplied colour by about one half: 100, 200, 50 become 50, 100,
    // 25. The other texture kind keeps the full colour and carries the opacity in alpha alone.
    const Case cases[] = {{false, {100, 200, 50, 128}}, {true, {50, 100, 25, 128}}};
    for (const Case& c : cases) {
        eng::Node* parent = eng::Node::create();
        // The sprite sets no opacity itself, so the expected alpha of 128 has to come from the
        // parent through this cascade.
        parent->setCascadeOpacityEnabled(true);
        parent->setOpacity(128);
        Sprite* s = Sprite::createWithTexture(makeTexture(4, 4, c.premultiplied));
        s->setColor({100, 200, 50});
        parent->addChild(s);
        Quad q;
        ASSERT_TRUE(s->computeQuad(Affine::identity(), q));
        EXPECT_EQ(q.color, c.expected) << "premultiplied " << c.premultiplied;
    }
}

TEST_F(SpriteTest, DrawWalkEmitsOneWorldQuadPerVisiblePicture) {
    eng::Texture* tex = makeTexture(100, 50);
    spritetest::RecordingRenderer renderer;
    eng::Director& director = eng::Director::instance();
    director.setRenderer(&renderer);
    eng::Scene* scene = eng::Scene::create();
    Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::create(tex, Rect(0, 0, 10, 6), false, Vec2(3, -2), Size(20, 14)));
    s->setPosition(100, 50);
    s->setRotation(90);
    s->setScale(2);
    scene->addChild(s);
    scene->addChild(Sprite::create());  // empty: draws nothing
    // It has a texture, so only its visibility can keep it out of the drawing.
    Sprite* hidden = Sprite::createWithTexture(tex);
    hidden->setVisible(false);
    scene->addChild(hidden);
    director.runWithScene(scene);
    director.stepFrame(1 / 60.f);

    // One quad and no clipping; this also guards the read of the first call below.
    ASSERT_EQ(renderer.sequence(), "Q");
    EXPECT_EQ(renderer.calls[0].texture, tex);
    // Local part (8, 2)-(18, 8) around the anchor (10, 7), doubled, turned clockwise, moved.
    const eng::Quad& q = renderer.calls[0].quad;
    // Bottom-left (8, 2) is (-2, -5) from the anchor, (-4, -10) doubled, (-10, 4) after the
    // clockwise turn and (90, 54) once moved by (100, 50).
    expectNear(q.corners, {{90, 54}, {90, 34}, {102, 34}, {102, 54}}, "world");
}

}  // namespace
