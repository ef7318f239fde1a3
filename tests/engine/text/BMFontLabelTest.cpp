/*
 * Checks bitmap-font labels from the text description down to the quads they draw. A description
 * is found through the search paths, parsed and cached with its page texture; a label then lays
 * out its string from advances, kerning and line height, and visiting it records one quad per
 * visible glyph. Valid cases use a small fixture font, broken ones are written to a scratch
 * directory by the tests. The fixture empties the font and texture caches around each test,
 * because cached entries would hide loading, texture counts and log lines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/FileUtils.h"
#include "engine/nodes/Label.h"
#include "engine/text/BMFont.h"
#include "engine/textures/TextureCache.h"
#include "tests/engine/text/TextTestSupport.h"
#include "testing/Harness.h"

namespace {

using eng::Label;
using eng::Size;
using texttest::RecordingRenderer;

class BMFontLabelTest : public testing::Test {
protected:
    void SetUp() override {
        eng::BMFontCache::instance().clear();
        eng::TextureCache::instance().removeAllTextures();
        // The fixture directory provides tiny.fnt, and the scratch directory added next provides
        // the descriptions a test writes itself.
        eng::FileUtils::instance().addSearchPath(std::string(MR_TEST_FIXTURES_DIR) + "/text");
        scratch = mrtest::makeTempDir("bmfont");
        eng::FileUtils::instance().addSearchPath(scratch);
        // Gives the written descriptions their page picture, so a case fails for the defect it
        // contains and not for want of an image.
        std::filesystem::copy_file(texttest::fixture("tiny.png"), scratch + "/tiny.png");
    }
    void TearDown() override {
        eng::BMFontCache::instance().clear();
        eng::TextureCache::instance().removeAllTextures();
        mrtest::removeTree(scratch);
    }
    // Binary mode keeps line ends and zero bytes exactly as given. The stream is a temporary, so
    // the file is flushed and closed before the caller loads it.
    void writeFnt(const std::string& name, const std::string& text) {
        std::ofstream(scratch + "/" + name, std::ios::binary) << text;
    }
    // Counts lines that begin with "BMFont:"; a match further along a line gives a non-zero
    // position and does not count, so messages from other parts are left out.
    int bmFontLogLines() const {
        int n = 0;
        for (const auto& line : harness.logLines()) n += line.rfind("BMFont:", 0) == 0;
        return n;
    }

    mrtest::Harness harness;
    std::string scratch;
};

TEST_F(BMFontLabelTest, ParsesTheDescriptionAndLoadsItsPageOnce) {
    eng::BMFont* font = eng::BMFontCache::instance().get("tiny.fnt");
    ASSERT_NE(font, nullptr);
    const auto& d = font->data();
    EXPECT_EQ(d.lineHeight, 20.f);
    EXPECT_EQ(d.base, 16.f);
    EXPECT_EQ(d.scaleW, 64);
    EXPECT_EQ(d.scaleH, 32);
    EXPECT_EQ(d.pageFiles.at(0), "tiny.png");
    EXPECT_EQ(d.glyphs.size(), 5u);
    const eng::BMFontGlyph* a = font->findGlyph(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect, eng::Rect(20, 0, 14, 18));
    EXPECT_EQ(a->xOffset, 0.f);
    EXPECT_EQ(a->yOffset, 1.f);
    EXPECT_EQ(a->xAdvance, 15.f);
    // An id far beyond ASCII must be kept whole by the glyph lookup.
    EXPECT_NE(font->findGlyph(0x4E2D), nullptr);
    // The pair is ordered: this is the adjustment for '0' following '1'.
    EXPECT_EQ(font->metrics().kerning(U'1', U'0'), -2.f);
    ASSERT_NE(font->pageTexture(0), nullptr);
    EXPECT_EQ(font->pageTexture(0)->getPixelsWide(), 64);

    // The same pointer shows the second request came from the cache. The two labels then share the
    // font, which is why the texture count stays at one.
    EXPECT_EQ(eng::BMFontCache::instance().get("tiny.fnt"), font);
    Label* a1 = Label::createWithBMFont("tiny.fnt", "0");
    Label* a2 = Label::createWithBMFont("tiny.fnt", "1");
    EXPECT_EQ(a1->getKind(), Label::Kind::BMFont);
    EXPECT_EQ(a2->getBMFontFilePath(), "tiny.fnt");
    EXPECT_EQ(eng::TextureCache::instance().getTextureCount(), 1u);
}

TEST_F(BMFontLabelTest, ContentSizeComesFromAdvancesKerningAndLineHeight) {
    struct Case {
        const char* text;
        Size size;
    };
    // Advances are 12 for '0', 8 for '1' and 5 for the space. So "01" is 20 wide, "10" is 8 - 2 +
    // 12 = 18 and "0 0" is 29. With several lines the widest one counts, 24, and each adds 20 to
    // the height.
    const Case cases[] = {
        {"", Size(0, 0)},
        {"01", Size(20, 20)},
        {"10", Size(18, 20)},         // kerning 1->0 is -2
        {"0 0", Size(29, 20)},
        {"0x?1", Size(20, 20)},        // glyphs the font lacks are skipped
        {"0\n00", Size(24, 40)},
        {"\xE4\xB8\xAD" "A", Size(32, 20)},  // UTF-8 decoded to the font's ids
    };
    Label* label = Label::createWithBMFont("tiny.fnt", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->setString(c.text);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getContentSize(), c.size);
    }
    EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));

    // On one line this is 24 + 5 + 24 = 53 wide. At a limit of 30 it breaks at the space, which
    // then adds no width, leaving two lines of 24.
    label->setString("00 00");
    label->setMaxLineWidth(30);
    EXPECT_EQ(label->getContentSize(), Size(24, 40));
    // A zero width leaves the width to the text, while the height is fixed at 60.
    label->setDimensions(0, 60);
    EXPECT_EQ(label->getContentSize(), Size(24, 60));
    EXPECT_EQ(label->getStringNumLines(), 2u);
    label->setDimensions(100, 60);  // a fixed width is also the wrapping width
    EXPECT_EQ(label->getContentSize(), Size(100, 60));
    EXPECT_EQ(label->getStringNumLines(), 1u);
}

TEST_F(BMFontLabelTest, DrawsOneTintedQuadPerVisibleGlyphFromThePage) {
    Label* label = Label::createWithBMFont("tiny.fnt", "1 0x");
    label->setPosition(100, 50);
    label->setColor(eng::Color3B(255, 0, 0));
    label->setOpacity(128);
    // Widths: 1 (8) + space (5) + 0 (12) = 25; height 20; anchor in the middle.
    ASSERT_EQ(label->getContentSize(), Size(25, 20));
    RecordingRenderer r;
    // With the identity as parent transform, the recorded corners are the label's position plus
    // its own layout.
    label->visit(r, eng::Affine::identity());
    ASSERT_EQ(r.quads.size(), 2u) << "the space has no picture and 'x' is not in the font";

    const eng::Texture* page = eng::BMFontCache::instance().get("tiny.fnt")->pageTexture(0);
    const auto& one = r.quads[0];
    EXPECT_EQ(one.texture, page);
    // Origin at (87.5, 40); '1' has xoffset 2, yoffset 2, 6 x 16 from (12, 0).
    EXPECT_FLOAT_EQ(one.quad.corners[0].x, 89.5f);
    EXPECT_FLOAT_EQ(one.quad.corners[0].y, 42.f);
    EXPECT_FLOAT_EQ(one.quad.corners[2].x, 95.5f);
    EXPECT_FLOAT_EQ(one.quad.corners[2].y, 58.f);
    // Corner 3 is top-left and corner 1 bottom-right; v grows downwards from the top of the page.
    EXPECT_FLOAT_EQ(one.quad.uv[3].x, 12.f / 64);
    EXPECT_FLOAT_EQ(one.quad.uv[3].y, 0.f);
    EXPECT_FLOAT_EQ(one.quad.uv[1].x, 18.f / 64);
    EXPECT_FLOAT_EQ(one.quad.uv[1].y, 16.f / 32);
    EXPECT_EQ(one.quad.color, eng::Color4B(255, 0, 0, 128));
    // '0' follows after 8 + 5 with xoffset 1.
    EXPECT_FLOAT_EQ(r.quads[1].quad.corners[0].x, 87.5f + 13 + 1);

    // Emptied so that the count and index below refer to the second visit alone.
    r.quads.clear();
    label->setHorizontalAlignment(eng::TextHAlignment::Right);
    label->setDimensions(45, 0);
    label->visit(r, eng::Affine::identity());
    ASSERT_EQ(r.quads.size(), 2u);
    // The box starts at 77.5 and the 25-wide line leaves 20 spare on its left; with the xoffset of
    // 2 the glyph begins at 99.5.
    EXPECT_FLOAT_EQ(r.quads[0].quad.corners[0].x, 100.f - 22.5f + 20 + 2) << "right-aligned in a 45-wide box";
}

TEST_F(BMFontLabelTest, UnusableDescriptionsGiveOneLogLineAndAnEmptyLabel) {
    // These three lines form a usable font together, so each case below can leave out or spoil one
    // part.
    const std::string common = "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\n";
    const std::string page = "page id=0 file=\"tiny.png\"\n";
    const std::string glyph = "char id=48 x=0 y=0 width=10 height=16 xoffset=1 yoffset=2 xadvance=12 page=0\n";
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty.fnt", ""},
        {"nocommon.fnt", page + glyph},
        {"zeroheight.fnt", "common lineHeight=0 base=0\n" + page + glyph},
        {"badnumber.fnt", common + page + "char id=48 x=zero y=0 width=10 height=16 xoffset=1 yoffset=2 xadvance=12\n"},
        {"missingfield.fnt", common + page + "char id=48 x=0 y=0 width=10 height=16 xoffset=1 yoffset=2\n"},
        {"nopage.fnt", common + glyph},
        {"undeclaredpage.fnt", common + page + "char id=48 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=3\n"},
        {"negative.fnt", common + page + "char id=48 x=0 y=0 width=-4 height=16 xoffset=1 yoffset=2 xadvance=12\n"},
        {"binary.fnt", std::string("BMF\x03\x01\x00\x00\x00", 8)},
        {"nopicture.fnt", common + "page id=0 file=\"absent.png\"\n" + glyph},
    };
    // A failed description still yields a label, just one without size or quads. Two characters
    // are asked for, yet the problem is reported once and not per glyph.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFnt(c.name, c.text);
        // Without this, lines from earlier cases would add to the count.
        harness.clearLog();
        Label* label = Label::createWithBMFont(c.name, "00");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), Size(0, 0));
        EXPECT_EQ(bmFontLogLines(), 1);
        EXPECT_TRUE(harness.loggedContaining(c.name));
        RecordingRenderer r;
        label->visit(r, eng::Affine::identity());
        EXPECT_TRUE(r.quads.empty());
    }

    // A working label that is given a missing font must drop its old layout as well, so its size
    // goes to zero.
    harness.clearLog();
    Label* label = Label::createWithBMFont("tiny.fnt", "0");
    EXPECT_FALSE(label->setBMFontFilePath("FontFiles/none.fnt"));
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_EQ(bmFontLogLines(), 1);
}

TEST_F(BMFontLabelTest, GlyphsOutsideTheirPageAreLeftOut) {
    // '0' fits the 64 x 32 page, but '1' would reach x 70 and y 36. It is dropped with its
    // advance, so "01" is only 12 wide.
    writeFnt("overhang.fnt",
             "common lineHeight=20 base=16 scaleW=64 scaleH=32\npage id=0 file=\"tiny.png\"\n"
             "char id=48 x=0 y=0 width=10 height=16 xoffset=1 yoffset=2 xadvance=12\n"
             "char id=49 x=60 y=20 width=10 height=16 xoffset=0 yoffset=0 xadvance=10\n");
    Label* label = Label::createWithBMFont("overhang.fnt", "01");
    EXPECT_EQ(label->getContentSize(), Size(12, 20));
    EXPECT_TRUE(harness.loggedContaining("outside their page"));
}

TEST_F(BMFontLabelTest, GeneratedNumberFontShowsEveryDigit) {
    const std::string path = std::string(MR_GENERATED_ASSETS_DIR) + "/FontFiles/num.fnt";
    // The generated font is optional, so its absence skips the test instead of failing it.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "the asset generator has not made " << path;
    Label* label = Label::createWithBMFont("FontFiles/num.fnt", "0123456789");
    EXPECT_EQ(label->getLayout().glyphs.size(), 10u);
    EXPECT_GT(label->getContentSize().width, 0.f);
    EXPECT_GT(label->getContentSize().height, 0.f);
    RecordingRenderer r;
    label->visit(r, eng::Affine::identity());
    // Ten laid-out glyphs and ten quads together show that none is lost between layout and
    // drawing.
    EXPECT_EQ(r.quads.size(), 10u);
}

}  // namespace
