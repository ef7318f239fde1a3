// Bitmap fonts: the .fnt text must parse as AngelCode's text format and point at real ink.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "build/FontBuilder.h"

namespace {

using Fields = std::map<std::string, std::string>;

// Splits "tag key=value key="quoted value" ..." lines.
std::vector<std::pair<std::string, Fields>> parseFnt(const std::string& text) {
    // Returns one entry per line, in file order. A blank line would add an entry with an empty tag
    // and so upset the exact line count the test expects.
    std::vector<std::pair<std::string, Fields>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        Fields f;
        std::string rest;
        std::getline(words, rest);
        size_t i = 0;
        while (i < rest.size()) {
            while (i < rest.size() && rest[i] == ' ') ++i;
            size_t eq = rest.find('=', i);
            // No further '=' means that just trailing spaces or stray text are left, which are
            // ignored.
            if (eq == std::string::npos) break;
            std::string key = rest.substr(i, eq - i), value;
            i = eq + 1;
            // A quoted value runs to the next quote, so it may hold spaces and '=' signs; the
            // quotes themselves are dropped.
            if (i < rest.size() && rest[i] == '"') {
                size_t close = rest.find('"', i + 1);
                value = rest.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                size_t sp = rest.find(' ', i);
                // In "x=10 y=3" the first value ends at the space, giving "10", and the next round
                // skips that space and starts at y.
                value = rest.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                i = sp == std::string::npos ? rest.size() : sp;
            }
            f[key] = value;
        }
        lines.emplace_back(tag, f);
    }
    return lines;
}

// A missing key or a value that is no number throws, and GoogleTest reports that as a failure of
// the running test.
int num(const Fields& f, const char* key) { return std::stoi(f.at(key)); }

TEST(BitmapFont, DescriptionMatchesThePage) {
    ag::FontEntry entry;
    entry.path = "FontFiles/num.fnt";
    // The trailing space belongs to the set: it needs a glyph with an advance but without ink.
    entry.chars = "0123456789+-x/:.,% ";
    entry.size = 32;
    entry.outline = {0, 0, 0, 255};
    entry.line = 2;
    ag::BuiltFont font = ag::buildFont(entry);
    ASSERT_TRUE(font.ok) << font.error;
    auto lines = parseFnt(font.fnt);
    // Asserted rather than expected, since the four header lines are indexed directly below.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].first, "info");
    EXPECT_EQ(lines[0].second.at("face"), "num");
    EXPECT_EQ(num(lines[0].second, "size"), 32);
    ASSERT_EQ(lines[1].first, "common");
    const Fields& common = lines[1].second;
    EXPECT_EQ(num(common, "scaleW"), font.page.width());
    EXPECT_EQ(num(common, "scaleH"), font.page.height());
    EXPECT_EQ(num(common, "pages"), 1);
    EXPECT_LT(num(common, "base"), num(common, "lineHeight"));
    EXPECT_GE(num(common, "base"), 32);
    ASSERT_EQ(lines[2].first, "page");
    EXPECT_EQ(lines[2].second.at("file"), "num.png");
    ASSERT_EQ(lines[3].first, "chars");
    EXPECT_EQ(num(lines[3].second, "count"), static_cast<int>(entry.chars.size()));
    // Four header lines and then one line per character, with nothing after them.
    ASSERT_EQ(lines.size(), 4 + entry.chars.size());

    // Keyed by character code. Should two lines share an id, the count above could still be right,
    // but some character would then be missing from this map and fail the lookup below.
    std::map<int, Fields> chars;
    for (size_t i = 4; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].first, "char");
        chars[num(lines[i].second, "id")] = lines[i].second;
    }
    for (char c : entry.chars) {
        SCOPED_TRACE(std::string(1, c));
        ASSERT_TRUE(chars.count(c));
        const Fields& f = chars[c];
        int x = num(f, "x"), y = num(f, "y"), w = num(f, "width"), h = num(f, "height");
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + w, font.page.width());
        EXPECT_LE(y + h, font.page.height());
        EXPECT_GT(num(f, "xadvance"), 0);
        EXPECT_LE(y + num(f, "yoffset"), y + h);
        // `ink` counts any visible pixel, outline included, while `glyphInk` counts just the
        // bright core, so a glyph made of outline alone does not pass.
        int ink = 0, glyphInk = 0;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) {
                ag::Rgba p = font.page.at(xx, yy);
                ink += p.a > 0;
                glyphInk += p.a == 255 && p.r == 255;  // white core inside the black outline
            }
        if (c == ' ') {
            // Visible pixels here would mean that the space's rectangle overlaps another glyph.
            EXPECT_EQ(ink, 0);
        } else {
            // A handful of stray pixels is not enough to count as a drawn character.
            EXPECT_GT(glyphInk, 5);
        }
    }
    // Digits are told apart: no two digit glyphs have the same pixels.
    for (char a = '0'; a <= '9'; ++a)
        for (char b = static_cast<char>(a + 1); b <= '9'; ++b) {
            // References into a std::map stay valid when `[]` adds an element, so `fa` survives
            // the lookup of `b`.
            const Fields& fa = chars[a];
            const Fields& fb = chars[b];
            // Different widths already tell two digits apart, and pixels can be compared column by
            // column just for equal ones.
            if (num(fa, "width") != num(fb, "width")) continue;
            bool same = true;
            for (int yy = 0; yy < num(fa, "height") && same; ++yy)
                for (int xx = 0; xx < num(fa, "width") && same; ++xx)
                    same = font.page.at(num(fa, "x") + xx, num(fa, "y") + yy) ==
                           font.page.at(num(fb, "x") + xx, num(fb, "y") + yy);
            EXPECT_FALSE(same) << a << " and " << b;
        }
}

TEST(BitmapFont, UnknownCharacterIsAnError) {
    ag::FontEntry entry;
    entry.path = "f.fnt";
    // The two digits can be drawn, as the test above shows, so the error has to single out the
    // 'A'.
    entry.chars = "12A";
    ag::BuiltFont font = ag::buildFont(entry);
    EXPECT_FALSE(font.ok);
    EXPECT_NE(font.error.find("'A'"), std::string::npos);
}

}  // namespace
