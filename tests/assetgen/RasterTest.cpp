// Raster primitives: shapes cover what they should, colours parse, images turn and trim right.
#include <gtest/gtest.h>

#include "raster/Color.h"
#include "raster/Image.h"
#include "raster/Shapes.h"

namespace {

using ag::Rgba;

// Each case draws over a whole 60 by 40 image, so (30,20) is the centre. The centre must be fully
// opaque to count as filled, while one partly covered pixel is enough at the corner or the top
// edge, which leaves room for softened edges there. The ring differs from the circle only in its
// empty centre.
TEST(Raster, ShapesCoverTheirInsideAndLeaveTheRest) {
    struct Case {
        const char* shape;
        bool centreFilled;
        bool cornerFilled;
        // A point just inside the box's top edge, half way across.
        bool topMiddleFilled;
    };
    const Case cases[] = {
        {"rect", true, true, true},      {"rrect", true, false, true},     {"circle", true, false, true},
        {"ellipse", true, false, true},  {"diamond", true, false, true},   {"star", true, false, true},
        {"triangle", true, false, true}, {"ring", false, false, true},     {"none", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        ag::ShapeStyle s;
        ASSERT_TRUE(ag::parseShapeKind(c.shape, s.kind));
        s.fill = {10, 200, 30, 255};
        ag::Image img(60, 40);
        ag::drawShape(img, s, {0, 0, 60, 40});
        EXPECT_EQ(img.at(30, 20).a == 255, c.centreFilled);
        EXPECT_EQ(img.at(1, 1).a > 0, c.cornerFilled);
        EXPECT_EQ(img.at(30, 1).a > 0, c.topMiddleFilled);
        if (c.centreFilled) {
            EXPECT_EQ(img.at(30, 20), s.fill);
        }
    }
    // Only the return value is checked for an unknown name, so k is never read and may stay unset.
    // "none" differs: it is a known kind that draws nothing at the three probed points.
    ag::ShapeKind k;
    EXPECT_FALSE(ag::parseShapeKind("hexagon", k));
}

// With a line width of 3 on a box starting at x = 0, columns 0, 1 and 2 belong to the outline and
// column 3 is the first with the fill.
TEST(Raster, OutlineSitsInsideTheEdge) {
    ag::ShapeStyle s;
    s.kind = ag::ShapeKind::Rect;
    s.fill = {255, 255, 255, 255};
    s.outline = {0, 0, 0, 255};
    s.lineWidth = 3.f;
    ag::Image img(20, 20);
    ag::drawShape(img, s, {0, 0, 20, 20});
    EXPECT_EQ(img.at(0, 10), s.outline);
    EXPECT_EQ(img.at(2, 10), s.outline);
    EXPECT_EQ(img.at(3, 10), s.fill);
    EXPECT_EQ(img.at(10, 10), s.fill);
}

TEST(Raster, FigureDrawsBodyHeadAndEyes) {
    ag::ShapeStyle s;
    s.kind = ag::ShapeKind::Figure;
    s.fill = {40, 110, 220, 255};
    ag::Image img(60, 100);
    ag::drawShape(img, s, {0, 0, 60, 100});
    EXPECT_EQ(img.at(30, 62), s.fill);          // body
    // The fill's blue is 220, so 189 shows that the head has its own colour and does not take the
    // fill.
    EXPECT_EQ(img.at(30, 4 + 10).b, 189);       // head (skin)
    EXPECT_EQ(img.at(2, 2).a, 0);               // around it: clear
    EXPECT_EQ(img.at(30, 99).a, 0);             // between the legs
}

TEST(Raster, ColoursParse) {
    struct Case {
        const char* text;
        bool ok;
        Rgba want;
    };
    // Hue wraps at 360, so 480 means 120, which is green. Saturation and value are percentages: a
    // value of 50 gives 127.5, rounded to 128. The alpha of hsva is already on the 0 to 255 scale,
    // so 10 stays 10.
    const Case cases[] = {
        {"#fff", true, {255, 255, 255, 255}},         {"#102030", true, {16, 32, 48, 255}},
        {"#10203040", true, {16, 32, 48, 64}},        {"hsv(0,100,100)", true, {255, 0, 0, 255}},
        {"hsv(120,100,50)", true, {0, 128, 0, 255}},  {"hsv(480,100,100)", true, {0, 255, 0, 255}},
        {"hsva(240,100,100,10)", true, {0, 0, 255, 10}}, {"none", true, {0, 0, 0, 0}},
        {"#12345", false, {}},                         {"#ggg", false, {}},
        {"hsv(1,2)", false, {}},                       {"hsv(1,2,3", false, {}},
        {"mauve", false, {}},                          {"", false, {}},
    };
    for (const Case& c : cases) {
        Rgba out;
        EXPECT_EQ(ag::parseColor(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.want) << c.text;
        }
    }
}

TEST(Raster, TurnTrimAndBlend) {
    // A clockwise turn of a w by h image moves (x,y) to (h-1-y, x). Here h is 2, so (0,0) lands on
    // (1,0) and (2,1) on (0,2).
    ag::Image img(3, 2);
    img.set(0, 0, {1, 0, 0, 255});
    img.set(2, 1, {2, 0, 0, 255});
    ag::Image turned = img.rotatedClockwise();
    ASSERT_EQ(turned.width(), 2);
    ASSERT_EQ(turned.height(), 3);
    EXPECT_EQ(turned.at(1, 0).r, 1);  // top-left goes to top-right
    EXPECT_EQ(turned.at(0, 2).r, 2);  // bottom-right goes to bottom-left

    ag::Image sparse(10, 8);
    // Alpha 1 is enough to count as content. The bounds span x 3 to 6 and y 2 to 5 with both ends
    // included, hence a width and height of 4.
    sparse.set(3, 2, {9, 9, 9, 1});
    sparse.set(6, 5, {9, 9, 9, 255});
    EXPECT_EQ(sparse.opaqueBounds(), (ag::PixelRect{3, 2, 4, 4}));
    EXPECT_EQ(ag::Image(4, 4).opaqueBounds(), (ag::PixelRect{0, 0, 0, 0}));

    // Half of 255 is 127.5, which rounds to 128 in both red and blue, while the opaque destination
    // keeps its alpha of 255.
    ag::Image dst(1, 1, {0, 0, 255, 255});
    dst.blend(0, 0, {255, 0, 0, 255}, 0.5f);
    EXPECT_EQ(dst.at(0, 0), (Rgba{128, 0, 128, 255}));
    ag::Image clear(1, 1);
    clear.blend(0, 0, {255, 0, 0, 255}, 0.5f);
    EXPECT_EQ(clear.at(0, 0), (Rgba{255, 0, 0, 128}));  // no darkening from the empty pixel
}

}  // namespace
