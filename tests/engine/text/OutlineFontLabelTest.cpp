/*
 * Checks labels drawn from outline fonts: which file a font name leads to, how wide and high text
 * becomes, and which pixels end up in the text texture. The registry turns a name into a file, the
 * label measures its text with that font, and the texture is read back for the glyphs' place.
 * Exact widths depend on the installed font, so many checks use ratios or bounds instead of fixed
 * numbers. Registry state is shared by the process and reset around each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/FileUtils.h"
#include "engine/nodes/Label.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontRegistry.h"
#include "tests/engine/text/TextTestSupport.h"
#include "testing/Harness.h"

namespace {

using eng::FontRegistry;
using eng::Label;
using eng::Size;
using texttest::maxAlphaInColumns;

const std::string kWqy = FontRegistry::kPreferredSystemFont;
const std::string kDejaVu = FontRegistry::kFallbackSystemFont;

class OutlineFontLabelTest : public testing::Test {
protected:
    void SetUp() override {
        // Registered names and the default font would otherwise carry over and change what a name
        // resolves to.
        FontRegistry::instance().reset();
        // Trailing slashes are removed below because a test compares a resolved path with scratch
        // + "/FontFiles/game.ttf" exactly, and a doubled slash would break the match. A lone "/"
        // is kept.
        scratch = mrtest::makeTempDir("fonts");
        while (scratch.size() > 1 && scratch.back() == '/') scratch.pop_back();
        eng::FileUtils::instance().addSearchPath(scratch);
    }
    void TearDown() override {
        FontRegistry::instance().reset();
        mrtest::removeTree(scratch);
    }
    // Measures with a new label each time, so no earlier string or size can affect the result. An
    // empty font name stands for the default font.
    float width(const std::string& text, float size, const std::string& font = "") {
        return Label::createWithSystemFont(text, font, size)->getContentSize().width;
    }

    mrtest::Harness harness;
    std::string scratch;
};

// Measuring without a label gives the width the label itself takes, for any font, size and text,
// including the fallback of a size that is not positive and a font the registry maps elsewhere.
TEST_F(OutlineFontLabelTest, TextWidthWithoutALabelMatchesTheLabel) {
    FontRegistry::instance().registerSystemFont("Sans", kDejaVu);
    struct Case {
        std::string text;
        float size;
        std::string font;
    };
    // With two lines the longer one decides the width, and the zero size still has to give a
    // positive width for its text.
    const Case cases[] = {
        {"Player 17", 22, ""}, {"", 22, ""}, {"WWWW iiii", 30, "Sans"}, {"\xe4\xbd\xa0\xe5\xa5\xbd ok", 18, ""},
        {"tab\there", 20, ""}, {"two\nlines, longer second", 16, "Sans"}, {"no size", 0, ""}, {"odd size", 13.3f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.size));
        const float expected = width(c.text, c.size, c.font);
        // Compared exactly, so a difference in rounding between the two ways of measuring counts
        // as a failure.
        EXPECT_EQ(Label::systemFontTextWidth(c.text, c.font, c.size), expected);
        if (!c.text.empty()) {
            EXPECT_GT(expected, 0.f);
        }
    }
}

TEST_F(OutlineFontLabelTest, FontNamesResolveToRealFiles) {
    ASSERT_TRUE(std::filesystem::exists(kWqy)) << "Debian's fonts-wqy-microhei is needed";
    FontRegistry& fonts = FontRegistry::instance();
    EXPECT_EQ(fonts.getDefaultSystemFont(), kWqy);
    EXPECT_EQ(fonts.resolveSystemFont(""), kWqy);
    // Unknown names give the default font, while a registered one such as "Sans" gives its own
    // file.
    EXPECT_EQ(fonts.resolveSystemFont("Arial"), kWqy);
    fonts.registerSystemFont("Sans", kDejaVu);
    EXPECT_EQ(fonts.resolveSystemFont("Sans"), kDejaVu);

    std::filesystem::create_directories(scratch + "/FontFiles");
    // Puts a real font where only the search path can find it, so the relative name is resolved as
    // a game's own font would be.
    std::filesystem::copy_file(kDejaVu, scratch + "/FontFiles/game.ttf");
    Label* ttf = Label::createWithTTF("Hi", "FontFiles/game.ttf", 20);
    EXPECT_EQ(ttf->getKind(), Label::Kind::TTF);
    EXPECT_EQ(ttf->getResolvedFontFile(), scratch + "/FontFiles/game.ttf");

    // Cleared so that the one line counted below comes from these two labels. They differ in size,
    // which shows the report depends on the name alone.
    harness.clearLog();
    Label* missing = Label::createWithTTF("Hi", "FontFiles/absent.ttf", 20);
    Label::createWithTTF("Hi", "FontFiles/absent.ttf", 30);
    EXPECT_EQ(missing->getResolvedFontFile(), kWqy);
    EXPECT_GT(missing->getContentSize().width, 0.f);
    ASSERT_EQ(harness.logLines().size(), 1u) << "the fallback is logged once per name";
    EXPECT_THAT(harness.logLines()[0], testing::HasSubstr("FontFiles/absent.ttf"));

    // A file that is not there is refused, and the next call can still set a usable default.
    EXPECT_FALSE(fonts.setDefaultSystemFont("/nonexistent/font.ttf"));
    EXPECT_TRUE(fonts.setDefaultSystemFont(kDejaVu));
    EXPECT_EQ(Label::createWithSystemFont("x", "Helvetica", 12)->getResolvedFontFile(), kDejaVu);
}

TEST_F(OutlineFontLabelTest, WidthsFollowTheTextAndTheSize) {
    for (const std::string& font : {kWqy, kDejaVu}) {
        SCOPED_TRACE(font);
        FontRegistry::instance().setDefaultSystemFont(font);
        float hello = width("Hello", 20);
        EXPECT_GT(hello, 20.f);
        EXPECT_GT(width("Hello world", 20), hello + 20.f);
        EXPECT_EQ(width("", 20), 0.f);
        // Doubling the size should double the width; the band around 2 leaves room for rounding to
        // pixels.
        float ratio = width("Hello world", 40) / width("Hello world", 20);
        EXPECT_GT(ratio, 1.85f);
        EXPECT_LT(ratio, 2.15f);
        EXPECT_LT(width("iiii", 20), width("WWWW", 20));
    }
    FontRegistry::instance().setDefaultSystemFont(kWqy);
    float chinese = width("\xE4\xBD\xA0\xE5\xA5\xBD", 20);  // two characters
    // Chinese characters are about as wide as the font size, so two of them at 20 come to roughly
    // 40.
    EXPECT_GT(chinese, 30.f);
    EXPECT_LE(chinese, 42.f);

    Label* label = Label::createWithSystemFont("ab", "", 20);
    float lineHeight = label->getLineHeight();
    EXPECT_GT(lineHeight, 20.f);
    EXPECT_LT(lineHeight, 34.f);
    EXPECT_EQ(label->getContentSize().height, std::ceil(lineHeight));
    float before = label->getContentSize().width;
    label->setString("ab ab ab");
    EXPECT_GT(label->getContentSize().width, before * 2) << "measured right after setString";
    label->setSystemFontSize(40);
    EXPECT_EQ(label->getSystemFontSize(), 40.f);
    EXPECT_GT(label->getContentSize().width, before * 5);
    // Three times the text at twice the size is at least about six times the first width; 5 leaves
    // a margin.
    label->setString("ab\nab");
    // Rounding up happens once on the total, not per line: a line height of 23.4 would give 47,
    // not 48.
    EXPECT_EQ(label->getContentSize().height, std::ceil(2 * label->getLineHeight()));

    Label* ttf = Label::createWithTTF("Hello", kDejaVu, 20);
    float ttfWidth = ttf->getContentSize().width;
    EXPECT_TRUE(ttf->setTTFConfig(eng::TTFConfig(kDejaVu, 40)));
    EXPECT_NEAR(ttf->getContentSize().width, 2 * ttfWidth, 0.15f * ttfWidth);
    // A size of zero is refused and the earlier setting of 40 stays in force.
    EXPECT_FALSE(ttf->setTTFConfig(eng::TTFConfig(kDejaVu, 0)));
    EXPECT_EQ(ttf->getTTFConfig().fontSize, 40.f);
}

TEST_F(OutlineFontLabelTest, KerningPullsPairsTogetherWhereTheFontHasIt) {
    eng::FontFace* face = eng::FontLibrary::instance().face(kDejaVu);
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(face->setSize(40));
    // Without a kerning table there is nothing to compare, so the test is skipped.
    if (!face->hasKerning()) GTEST_SKIP() << "this DejaVu build has no kerning table";
    EXPECT_LT(face->kerning(U'A', U'V'), 0.f);
    FontRegistry::instance().setDefaultSystemFont(kDejaVu);
    // Kerning must save more than one pixel, so that rounding of the three widths alone cannot
    // pass the check.
    EXPECT_LT(width("AV", 40), width("A", 40) + width("V", 40) - 1.f);
}

TEST_F(OutlineFontLabelTest, WrapsAtTheSetWidth) {
    Label* label = Label::createWithSystemFont("one two three four five six", "", 20, Size(100, 0));
    // A fixed width is reported as it is, even though the wrapped lines are shorter; each line
    // must stay within it.
    EXPECT_EQ(label->getContentSize().width, 100.f);
    EXPECT_GE(label->getStringNumLines(), 2u);
    EXPECT_EQ(label->getContentSize().height, std::ceil(label->getStringNumLines() * label->getLineHeight()));
    for (float w : label->getLayout().lineWidths) EXPECT_LE(w, 100.f);
}

TEST_F(OutlineFontLabelTest, RendersWhiteGlyphsWhereTheTextIsAndOnlyWhenItChanges) {
    FontRegistry::instance().setDefaultSystemFont(kDejaVu);
    Label* label = Label::createWithSystemFont("I", "", 32);
    // Marks where the letter ends. The trailing spaces set next widen the texture with columns
    // that must stay empty.
    float glyphEnd = label->getContentSize().width;
    label->setString("I          ");
    // Holds a reference to the first texture. If it were freed, a new one could get the same
    // address and the later comparison of pointers would mean nothing.
    eng::RefPtr<eng::Texture> texture = label->getTextTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelsWide(), int(label->getContentSize().width));
    EXPECT_EQ(texture->getPixelsHigh(), int(label->getContentSize().height));
    EXPECT_GT(maxAlphaInColumns(*texture, 0, int(glyphEnd)), 200);
    // Starts one column after the letter's end, as a partly covered edge column may hold some
    // alpha.
    EXPECT_EQ(maxAlphaInColumns(*texture, int(glyphEnd) + 1, texture->getPixelsWide()), 0);
    const auto& px = texture->getPixels();
    // Colour is full white in transparent pixels too, so only alpha carries the shape and the
    // quad's colour can tint it without a new texture.
    for (size_t i = 0; i < px.size(); i += 4) ASSERT_EQ(px[i] + px[i + 1] + px[i + 2], 3 * 255);

    texttest::RecordingRenderer r;
    label->setPosition(200, 100);
    label->setColor(eng::Color3B(0, 255, 0));
    label->setTextColor(eng::Color4B(255, 255, 128, 128));
    label->visit(r, eng::Affine::identity());
    ASSERT_EQ(r.quads.size(), 1u);
    EXPECT_EQ(r.quads[0].texture, texture.get()) << "colour changes reuse the texture";
    // Multiplied per channel: red 0 x 255, green 255 x 255, blue 0 x 128 out of 255, with alpha
    // 128 from the text colour.
    EXPECT_EQ(r.quads[0].quad.color, eng::Color4B(0, 255, 0, 128)) << "node colour times text colour";
    Size s = label->getContentSize();
    EXPECT_FLOAT_EQ(r.quads[0].quad.corners[0].x, 200 - s.width / 2);
    EXPECT_FLOAT_EQ(r.quads[0].quad.corners[2].y, 100 + s.height / 2);

    label->setString("          I");
    ASSERT_NE(label->getTextTexture(), texture.get());
    // The new string has the same characters in reverse, so the width in s still applies and the
    // letter now sits at the far right.
    EXPECT_EQ(maxAlphaInColumns(*label->getTextTexture(), 0, int(s.width - glyphEnd) - 1), 0);

    label->setString("");
    // Empty text has no texture at all, and a visit then draws nothing.
    EXPECT_EQ(label->getTextTexture(), nullptr);
    r.quads.clear();
    label->visit(r, eng::Affine::identity());
    EXPECT_TRUE(r.quads.empty());
}

TEST_F(OutlineFontLabelTest, AlignsLinesInsideFixedDimensions) {
    FontRegistry::instance().setDefaultSystemFont(kDejaVu);
    Label* label = Label::createWithSystemFont("I", "", 32, Size(200, 0), eng::TextHAlignment::Right);
    eng::Texture* texture = label->getTextTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 200);
    // The narrow letter must lie in the last quarter of the 200 columns, with the first 150 empty.
    EXPECT_EQ(maxAlphaInColumns(*texture, 0, 150), 0);
    EXPECT_GT(maxAlphaInColumns(*texture, 150, 200), 200);
    label->setHorizontalAlignment(eng::TextHAlignment::Left);
    // The texture is asked for again because the change of alignment moves the pixels; the pointer
    // taken earlier is not used after it.
    EXPECT_GT(maxAlphaInColumns(*label->getTextTexture(), 0, 50), 200);
    EXPECT_EQ(maxAlphaInColumns(*label->getTextTexture(), 50, 200), 0);
}

}  // namespace
