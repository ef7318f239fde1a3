#include "engine/text/TextLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

namespace {

using eng::layoutText;
using testing::ElementsAreArray;

// Every glyph 10 wide, 'x' missing, "AV" kerned by -3.
class FixedMetrics : public eng::GlyphMetrics {
public:
    bool hasGlyph(char32_t cp) override { return cp != U'x'; }
    float advance(char32_t) override { return 10.f; }
    float kerning(char32_t l, char32_t r) override { return (l == U'A' && r == U'V') ? -3.f : 0.f; }
};

// The text of each line as laid out.
std::vector<std::string> linesOf(const eng::TextLayout& layout) {
    std::vector<std::u32string> lines(layout.lineCount());
    for (const auto& g : layout.glyphs) lines[g.line] += g.codePoint;
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(eng::codePointsToUtf8(l));
    return out;
}

TEST(TextLayout, BreaksLinesAndMeasuresThem) {
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
        std::vector<float> widths;
    };
    const Case cases[] = {
        {"", 0, {}, {}},
        {"abc", 0, {"abc"}, {30}},
        {"axb", 0, {"ab"}, {20}},                       // missing glyph left out
        {"AV", 0, {"AV"}, {17}},                        // kerning
        {"ab\ncd\n", 0, {"ab", "cd", ""}, {20, 20, 0}}, // newlines, trailing one opens an empty line
        {"ab cd", 45, {"ab", "cd"}, {20, 20}},          // wraps after the space, which is dropped
        {"ab   cd", 55, {"ab", "cd"}, {20, 20}},        // a run of spaces goes with the break
        {"ab cd ef", 75, {"ab cd", "ef"}, {50, 20}},  // the last space that fits
        {"abcdef", 25, {"ab", "cd", "ef"}, {20, 20, 20}},  // no space: breaks before the overflowing glyph
        {"一二三四", 25, {"一二", "三四"}, {20, 20}},
        {"一二三，四", 35, {"一二", "三，四"}, {20, 30}},  // a comma never starts a line
        {"ab 一二三", 45, {"ab 一", "二三"}, {40, 20}},     // between ideographs rather than at the space
        {"a", 5, {"a"}, {10}},                          // a glyph wider than the line still shows
        {"ab cd", 0, {"ab cd"}, {50}},
    };
    FixedMetrics metrics;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto layout = layoutText(eng::utf8ToCodePoints(c.text), metrics, c.maxWidth);
        EXPECT_THAT(linesOf(layout), ElementsAreArray(c.lines));
        EXPECT_THAT(layout.lineWidths, ElementsAreArray(c.widths));
    }
}

TEST(TextLayout, PlacesGlyphsAlongTheirLine) {
    FixedMetrics metrics;
    auto layout = layoutText(U"AVa b", metrics, 35);
    ASSERT_EQ(layout.glyphs.size(), 4u);
    EXPECT_FLOAT_EQ(layout.glyphs[1].x, 7.f);  // V pulled 3 towards A
    EXPECT_EQ(layout.glyphs[3].codePoint, U'b');
    EXPECT_EQ(layout.glyphs[3].line, 1u);
    EXPECT_FLOAT_EQ(layout.glyphs[3].x, 0.f);
    EXPECT_FLOAT_EQ(layout.width(), 27.f);
}

TEST(Utf8, MalformedBytesAreDroppedAndValidTextRoundTrips) {
    EXPECT_EQ(eng::utf8ToCodePoints("a\xE4\xB8\xAD" "b"), U"a\u4E2Db");
    EXPECT_EQ(eng::sanitizeUtf8("a\xFF" "b\xE4\xB8"), "ab");      // stray byte, cut-off sequence
    EXPECT_EQ(eng::sanitizeUtf8("\xC0\xAF" "c"), "c");            // overlong
    EXPECT_EQ(eng::sanitizeUtf8("\xED\xA0\x80" "d"), "d");        // surrogate
    EXPECT_EQ(eng::codePointsToUtf8(U"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(eng::utf8Length("中文ab"), 4u);
}

}  // namespace
