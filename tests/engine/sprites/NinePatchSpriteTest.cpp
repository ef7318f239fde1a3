/*
 * Checks how a nine-patch sprite cuts its picture into a grid and lays the pieces out for a given
 * content size. Most tests ask for the quads with an identity transform, which leaves the corners
 * in node space; the last one draws through the director to check world positions, texture and
 * opacity. Quads come row by row from the bottom left. Empty rows and columns are left out, so
 * what an index means depends on the grid at hand.
 */
#include "engine/nodes/NinePatchSprite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/nodes/Scene.h"
#include "tests/engine/sprites/RecordingRenderer.h"
#include "tests/engine/sprites/SpriteTestSupport.h"

namespace {

using eng::Affine;
using eng::NinePatchSprite;
using eng::Quad;
using eng::Rect;
using eng::Size;
using eng::SpriteFrame;
using eng::Vec2;

class NinePatchSpriteTest : public spritetest::PictureTest {
protected:
    // A 30 x 30 picture filling a 30 x 60 texture's top half.
    SpriteFrame* frame() { return SpriteFrame::create(spritetest::makeTexture(30, 60), Rect(0, 0, 30, 30)); }
};

// Node rectangle of a quad (corners bottom-left and top-right).
Rect rectOf(const Quad& q) { return Rect(q.corners[0], Size(q.corners[2].x - q.corners[0].x, q.corners[2].y - q.corners[0].y)); }

TEST_F(NinePatchSpriteTest, DefaultInsetsKeepTheCornersAndStretchTheMiddle) {
    NinePatchSprite* n = NinePatchSprite::createWithSpriteFrame(frame());
    EXPECT_EQ(n->getContentSize(), Size(30, 30));
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // With no insets given, the centre is the middle third of the picture: 30 / 3 = 10 on each
    // side.
    EXPECT_EQ(n->getCapInsets(), Rect(10, 10, 10, 10));
    n->setContentSize(Size(100, 60));
    std::vector<Quad> quads = n->computeQuads(Affine::identity());
    ASSERT_EQ(quads.size(), 9u);
    // The corners keep their 10 points and the middle takes the rest: 100 - 20 = 80 across and 60
    // - 20 = 40 up.
    const float xs[4] = {0, 10, 90, 100}, ys[4] = {0, 10, 50, 60};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            SCOPED_TRACE(testing::Message() << "row " << row << " col " << col);
            EXPECT_EQ(rectOf(quads[size_t(row * 3 + col)]), Rect(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]));
        }
    // The bottom-left quad shows the picture's bottom-left third: u 0..1/3, v 1/3..1/2 of the texture.
    const Quad& bl = quads[0];
    // Texture v runs downwards, so the bottom-left corner has the larger value: 30 / 60 = 1/2 at
    // the bottom and 20 / 60 = 1/3 at the top.
    EXPECT_FLOAT_EQ(bl.uv[0].x, 0.f);
    EXPECT_FLOAT_EQ(bl.uv[0].y, 0.5f);
    EXPECT_FLOAT_EQ(bl.uv[2].x, 1.f / 3);
    EXPECT_FLOAT_EQ(bl.uv[2].y, 1.f / 3);
    // The top-right quad shows the picture's top-right third.
    const Quad& tr = quads[8];
    // Corners go round from the bottom left, so 3 is the top left and 1 the bottom right: u starts
    // at 20 / 30 = 2/3, and v ends at 10 / 60 = 1/6.
    EXPECT_FLOAT_EQ(tr.uv[3].x, 2.f / 3);
    EXPECT_FLOAT_EQ(tr.uv[3].y, 0.f);
    EXPECT_FLOAT_EQ(tr.uv[1].x, 1.f);
    EXPECT_FLOAT_EQ(tr.uv[1].y, 1.f / 6);
}

TEST_F(NinePatchSpriteTest, ZeroBordersDrawFewerQuads) {
    struct Case {
        Rect centre;
        size_t quads;
    };
    // The centre is measured from the picture's top left: Rect(0, 0, 20, 20) leaves 10 at the
    // right and 10 at the bottom, hence 2 columns x 2 rows = 4 quads.
    const Case cases[] = {
        {Rect(0, 0, 30, 30), 1},   // no borders: one stretched quad
        {Rect(0, 10, 30, 10), 3},  // top and bottom borders only
        {Rect(5, 0, 20, 30), 3},   // left and right only
        {Rect(0, 0, 20, 20), 4},   // right and bottom borders
    };
    for (const Case& c : cases) {
        NinePatchSprite* n = NinePatchSprite::createWithSpriteFrame(frame(), c.centre);
        n->setContentSize(Size(80, 80));
        std::vector<Quad> quads = n->computeQuads(Affine::identity());
        EXPECT_EQ(quads.size(), c.quads) << "centre " << c.centre.origin.x << "," << c.centre.origin.y;
        // Space freed by a missing border has to go to the remaining pieces, so the sum is 6400
        // for each grid.
        float area = 0;
        for (const Quad& q : quads) area += rectOf(q).size.width * rectOf(q).size.height;
        EXPECT_FLOAT_EQ(area, 80 * 80) << "the quads still cover the whole content";
    }
}

TEST_F(NinePatchSpriteTest, ContentSmallerThanTheCornersShrinksThemInProportion) {
    NinePatchSprite* n = NinePatchSprite::createWithSpriteFrame(frame());
    // The axes shrink separately. Across, two corners of 10 must fit into 10, so each gets 5 and
    // nothing is left between them. Upwards, 40 is enough: 10, 20 and 10.
    n->setContentSize(Size(10, 40));
    std::vector<Quad> quads = n->computeQuads(Affine::identity());
    ASSERT_EQ(quads.size(), 6u) << "no middle column";
    EXPECT_EQ(rectOf(quads[0]), Rect(0, 0, 5, 10));
    EXPECT_EQ(rectOf(quads[1]), Rect(5, 0, 5, 10));
    // With two columns the index is row * 2 + col, so 2 is the left piece of the middle row and 5
    // the top right.
    EXPECT_EQ(rectOf(quads[2]), Rect(0, 10, 5, 20));
    EXPECT_EQ(rectOf(quads[5]), Rect(5, 30, 5, 10));
}

TEST_F(NinePatchSpriteTest, MissingFrameGivesAnEmptyNinePatchThatDrawsNothing) {
    spritetest::LogCapture log;
    NinePatchSprite* n = NinePatchSprite::createWithSpriteFrameName("gone_9.png");
    ASSERT_NE(n, nullptr);
    n->setContentSize(Size(50, 50));
    EXPECT_TRUE(n->computeQuads(Affine::identity()).empty());
    // One line in total for creating, resizing and computing quads, so a sprite without a frame
    // does not log at each step.
    EXPECT_EQ(log.lines().size(), 1u);
    ASSERT_NE(NinePatchSprite::create(), nullptr);
}

TEST_F(NinePatchSpriteTest, DrawsItsQuadsInWorldSpaceWithItsTexture) {
    spritetest::RecordingRenderer renderer;
    eng::Director& director = eng::Director::instance();
    director.setRenderer(&renderer);
    eng::Scene* scene = eng::Scene::create();
    SpriteFrame* f = frame();
    NinePatchSprite* n = NinePatchSprite::createWithSpriteFrame(f);
    n->setContentSize(Size(100, 60));
    n->setPosition(200, 100);
    n->setOpacity(100);
    scene->addChild(n);
    director.runWithScene(scene);
    director.stepFrame(1 / 60.f);
    ASSERT_EQ(renderer.sequence(), "QQQQQQQQQ");
    EXPECT_EQ(renderer.calls[0].texture, f->getTexture());
    // The default anchor puts the centre at (200, 100), so the bottom left is (200 - 50, 100 - 30)
    // and the top right (200 + 50, 100 + 30).
    EXPECT_EQ(renderer.calls[0].quad.corners[0], Vec2(150, 70));
    EXPECT_EQ(renderer.calls[8].quad.corners[2], Vec2(250, 130));
    // Quad 4 is the stretched middle; the node's opacity arrives as the alpha of the quad colour.
    EXPECT_EQ(renderer.calls[4].quad.color.a, 100);
}

}  // namespace
