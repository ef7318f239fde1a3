// Atlas pages: the plist must describe exactly where each picture's pixels went, under the
// conventions of tools/assetgen/README.md (trim, offset sign, quarter turn clockwise).
#include <gtest/gtest.h>

#include "build/AtlasBuilder.h"
#include "build/PictureRenderer.h"
#include "formats/AtlasPlist.h"
#include "pack/ShelfPacker.h"
#include "support/PlistFrames.h"

namespace {

using ag::Image;
using ag::PixelRect;

// Builds one frame entry from the properties these tests vary; the fill and the tilt are the same
// for every shape.
ag::FrameEntry frame(const std::string& name, int w, int h, ag::ShapeKind kind, int inset, bool trim, bool rotate) {
    ag::FrameEntry f;
    f.name = name;
    f.look.width = w;
    f.look.height = h;
    f.look.style.kind = kind;
    f.look.style.fill = {200, 40, 40, 255};
    f.look.style.rotation = 30.f;  // a tilted triangle: no mirror symmetry, so a wrong turn shows
    f.look.inset = inset;
    f.trim = trim;
    f.rotate = rotate;
    return f;
}

// Covers trimming and turning apart and together, plus two pictures without any shape. The odd
// sizes 41 and 33 put the picture's centre on a half pixel, so the offset formula is also tried
// with fractions.
ag::AtlasEntry sampleAtlas() {
    ag::AtlasEntry a;
    a.path = "t/atlas";
    a.frames = {frame("plain.png", 30, 20, ag::ShapeKind::Rect, 0, false, false),
                frame("turned.png", 40, 24, ag::ShapeKind::Triangle, 0, false, true),
                frame("trimmed.png", 41, 30, ag::ShapeKind::Triangle, 7, true, false),
                frame("both.png", 33, 50, ag::ShapeKind::Triangle, 5, true, true),
                frame("empty.png", 10, 10, ag::ShapeKind::None, 0, true, false),
                frame("clear.png", 12, 12, ag::ShapeKind::None, 0, false, false)};
    return a;
}

// The picture as shown, read back out of the page by the documented rules.
Image readFrame(const Image& page, const agtest::PlistFrame& f) {
    // `frame.w` and `frame.h` are the size as shown, before any turn. A rotated frame therefore
    // covers h columns and w rows of the page.
    Image out(f.frame.w, f.frame.h);
    for (int py = 0; py < f.frame.h; ++py) {
        for (int px = 0; px < f.frame.w; ++px) {
            // A 40x24 picture turned clockwise fills 24x40 on the page. Its shown pixel (0,0) is
            // read at (x+23, y), (39,0) at (x+23, y+39) and (0,23) at (x, y): the top edge has
            // become the right-hand column.
            ag::Rgba c = f.rotated ? page.at(f.frame.x + f.frame.h - 1 - py, f.frame.y + px)
                                   : page.at(f.frame.x + px, f.frame.y + py);
            out.set(px, py, c);
        }
    }
    return out;
}

TEST(AtlasPacking, PlistFramesMatchThePackedPixels) {
    ag::AtlasEntry atlas = sampleAtlas();
    ag::BuiltAtlas built = ag::buildAtlas(atlas, nullptr);
    ASSERT_TRUE(built.ok) << built.error;
    // The description goes through its text form and back, so the writer is tested along with the
    // builder, and the numbers compared below are those a reader of the plist would see.
    agtest::PlistAtlas plist = agtest::readPlistAtlas(
        ag::writeAtlasPlist(built.frames, ag::textureFileName(atlas), built.page.width(), built.page.height()));
    ASSERT_TRUE(plist.ok);
    EXPECT_EQ(plist.format, 2);
    EXPECT_EQ(plist.textureFileName, "atlas.pvr.ccz");
    EXPECT_EQ(plist.width, built.page.width());
    EXPECT_EQ(plist.height, built.page.height());
    // With equal counts and a lookup by name for each entry below, a frame that is lost or renamed
    // cannot go unnoticed.
    ASSERT_EQ(plist.frames.size(), atlas.frames.size());

    for (const ag::FrameEntry& entry : atlas.frames) {
        SCOPED_TRACE(entry.name);
        const agtest::PlistFrame& f = plist.frames.at(entry.name);
        // Rendered again without the atlas, as the reference for both size and pixels.
        Image full = ag::renderPicture(entry.look, nullptr);
        EXPECT_EQ(f.rotated, entry.rotate);
        EXPECT_EQ(f.sourceW, full.width());
        EXPECT_EQ(f.sourceH, full.height());
        const agtest::RectI& cr = f.sourceColorRect;
        // The colour rect is in the coordinates of the untrimmed picture and the frame in those of
        // the page, but both must have the same size as shown, turned or not.
        EXPECT_EQ(cr.w, f.frame.w);
        EXPECT_EQ(cr.h, f.frame.h);
        // Offset: trimmed centre minus full centre, y up.
        EXPECT_DOUBLE_EQ(f.offsetX, cr.x + cr.w / 2.0 - full.width() / 2.0);
        // Picture rows count downwards while the offset counts upwards, hence the swapped order.
        // With height 30 and a part of 20 rows starting at row 3, this is 15 - 13 = 2: the part
        // sits 2 above the centre.
        EXPECT_DOUBLE_EQ(f.offsetY, full.height() / 2.0 - (cr.y + cr.h / 2.0));
        Image shown = readFrame(built.page, f);
        // Every pixel of the trimmed part matches the rendered picture...
        for (int y = 0; y < cr.h; ++y)
            for (int x = 0; x < cr.w; ++x)
                ASSERT_EQ(shown.at(x, y), full.at(cr.x + x, cr.y + y)) << "at " << x << "," << y;
        // ...and nothing visible was cut away.
        int opaqueInFull = 0, opaqueKept = 0;
        // The kept pixels have already been matched one by one, so equal counts of visible pixels
        // mean that none lay outside the colour rect.
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x) opaqueInFull += full.at(x, y).a > 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) opaqueKept += shown.at(x, y).a > 0;
        EXPECT_EQ(opaqueKept, opaqueInFull);
    }
    // Trimming did something where asked, and the fully transparent frame kept one pixel.
    EXPECT_LT(plist.frames.at("trimmed.png").frame.w, 41);
    // The tilted triangle is not centred in its box, so trimming has to move the centre; an offset
    // of 0 would mean that it was not recorded.
    EXPECT_NE(plist.frames.at("trimmed.png").offsetX, 0.0);
    EXPECT_EQ(plist.frames.at("empty.png").frame.w, 1);
    // A clear canvas (a caption alone) loses its clear border without asking.
    EXPECT_EQ(plist.frames.at("clear.png").frame.w, 1);
    // The source size stays that of the canvas, so the one remaining pixel still stands for a
    // 12x12 picture.
    EXPECT_EQ(plist.frames.at("clear.png").sourceW, 12);
    EXPECT_EQ(plist.frames.at("plain.png").sourceColorRect.w, 30);
}

TEST(AtlasPacking, RegionsStayApartAndInsideThePage) {
    // Many sizes, including ones wider than tall and a few very large: the packer must never
    // overlap two regions (padding included) or leave the page.
    std::vector<PixelRect> sizes;
    unsigned seed = 12345;
    // A fixed seed and wrapping unsigned arithmetic give the same sizes on every run. The upper
    // bits are used because the low bits of such a generator repeat after short periods.
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < 300; ++i) sizes.push_back({0, 0, 1 + static_cast<int>(next() % 90), 1 + static_cast<int>(next() % 60)});
    sizes.push_back({0, 0, 700, 20});
    sizes.push_back({0, 0, 20, 500});
    const int pad = 2;
    ag::PackResult r = ag::packShelves(sizes, pad);
    ASSERT_TRUE(r.ok);
    // A power of two shares no bit with the number below it: 512 & 511 is 0, while 768 & 767 is
    // 512.
    EXPECT_EQ(r.width & (r.width - 1), 0) << "width is a power of two";
    EXPECT_EQ(r.height % 8, 0);
    long long used = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        // Places come back in the order of the input sizes, whatever order the packer works in;
        // the size checks below rely on that.
        const PixelRect& a = r.places[i];
        EXPECT_EQ(a.w, sizes[i].w);
        EXPECT_EQ(a.h, sizes[i].h);
        // Padding is required along the page's edges too, not just between neighbours.
        EXPECT_GE(a.x, pad);
        EXPECT_GE(a.y, pad);
        EXPECT_LE(a.x + a.w + pad, r.width);
        EXPECT_LE(a.y + a.h + pad, r.height);
        used += static_cast<long long>(a.w) * a.h;
        for (size_t j = i + 1; j < sizes.size(); ++j) {
            const PixelRect& b = r.places[j];
            // Two regions are apart when a gap of at least `pad` separates them on one axis. With
            // a.x 2, a.w 10 and pad 2, a neighbour on the right must start at 14 or later.
            bool apart = a.x + a.w + pad <= b.x || b.x + b.w + pad <= a.x || a.y + a.h + pad <= b.y ||
                         b.y + b.h + pad <= a.y;
            ASSERT_TRUE(apart) << "regions " << i << " and " << j << " overlap";
        }
    }
    EXPECT_GT(used * 3, static_cast<long long>(r.width) * r.height) << "page wastes more than two thirds";
}

TEST(PictureInset, AVerticalInsetLeavesClearRowsAboveAndBelowOnly) {
    ag::PictureLook look;
    look.width = 40;
    look.height = 30;
    look.style.kind = ag::ShapeKind::Rect;
    look.style.fill = {200, 40, 40, 255};
    look.inset = 2;
    // The shape should fill columns 2 to 37 and rows 10 to 19. The probes at rows 9 and 20 lie
    // just outside it, those at columns 1 and 3 on either side of its left edge.
    look.insetY = 10;
    const Image img = ag::renderPicture(look, nullptr);
    EXPECT_EQ(img.at(20, 9).a, 0) << "above the shape";
    EXPECT_EQ(img.at(20, 20).a, 0) << "below it";
    EXPECT_EQ(img.at(20, 15).a, 255);
    EXPECT_EQ(img.at(3, 15).a, 255) << "the side margin stays the inset";
    EXPECT_EQ(img.at(1, 15).a, 0);
}

TEST(AtlasPacking, TooLargeForOnePageFails) {
    EXPECT_FALSE(ag::packShelves({{0, 0, 5000, 10}}, 2).ok);
    // Each of these is smaller than the square accepted below, but twenty of them hold 45 million
    // pixels, far more than a page of 4096x4096.
    EXPECT_FALSE(ag::packShelves(std::vector<PixelRect>(20, {0, 0, 1500, 1500}), 2).ok);
    // 4092 plus 2 of padding on both sides makes exactly 4096, the largest square tried that must
    // still fit.
    EXPECT_TRUE(ag::packShelves({{0, 0, 4092, 4092}}, 2).ok);
}

}  // namespace
