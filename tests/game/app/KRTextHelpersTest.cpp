/*
 * Covers reading and writing comma-separated id lists, and shortening a text until it fits a width
 * in pixels. Glyph widths depend on the system font found at run time, so the label tests take
 * their limits by measuring text and fix no pixel counts. The last test compares the shortening,
 * at a whole range of widths, with a slow reference that measures each candidate on its own.
 */
#include "app/KRTextHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/nodes/Label.h"
#include "engine/text/Utf8.h"
#include "testing/Harness.h"

namespace {

TEST(KRTextHelpersTest, IdListsReadWithEmptyPiecesAndSpacesAndWriteAscending) {
    std::set<int> ids;
    strToInts("3,,5, 7", ids);
    EXPECT_EQ(ids, (std::set<int>{3, 5, 7}));
    std::string text;
    intsTostr(ids, text);
    EXPECT_EQ(text, "3, 5, 7");

    std::set<int> more = {40};
    // The ids are added to what the set already holds: 40 stays, the second 12 merges with the
    // first, and the piece after the last comma adds nothing.
    strToInts("12, 1,12,", more);
    EXPECT_EQ(more, (std::set<int>{1, 12, 40}));
    // A null text leaves the set as it was.
    strToInts(nullptr, more);
    EXPECT_EQ(more.size(), 3u);

    std::set<int> junk;
    strToInts("x,99999999999", junk);  // non-numbers read 0; too large saturates
    EXPECT_EQ(junk, (std::set<int>{0, 2147483647}));

    // The output text is replaced, not appended to: the earlier \"3, 5, 7\" is gone.
    intsTostr({}, text);
    EXPECT_EQ(text, "");
}

// Rounds up, so that a text always fits the whole-pixel limit taken from it: a width of 80.2 gives
// 81, where 80 would already cut the text.
int widthOf(const std::string& text, int fontSize) {
    return static_cast<int>(std::ceil(eng::Label::createWithSystemFont(text, "", float(fontSize))->getContentSize().width));
}

class LimitedLabelTest : public ::testing::Test {
protected:
    mrtest::Harness h;
};

TEST_F(LimitedLabelTest, FitsShortensOrGivesTheEllipsisAlone) {
    const std::string name = "Marblerunner";
    ASSERT_GT(widthOf(name, 26), 0) << "no system font";
    EXPECT_EQ(getLimitedLabel(name, 26, widthOf(name, 26)), name);

    const int cut = widthOf("Marble...", 26);
    // Makes sure one more letter is wider in whole pixels; otherwise \"Marbler...\" would fit the
    // limit too and be the right answer.
    ASSERT_GT(widthOf("Marbler...", 26), cut);
    EXPECT_EQ(getLimitedLabel(name, 26, cut), "Marble...");

    // One pixel is too narrow even for the dots, yet they are returned, so a result can be wider
    // than its limit. From zero down the result is empty.
    EXPECT_EQ(getLimitedLabel(name, 26, 1), "...");
    EXPECT_EQ(getLimitedLabel(name, 26, 0), "");
    EXPECT_EQ(getLimitedLabel(name, 26, -5), "");
}

TEST_F(LimitedLabelTest, VerboseFormLogsEveryTryAndTheResult) {
    const std::string name = "Marblerunner";
    const int cut = widthOf("Marble...", 26);
    EXPECT_EQ(getLimitedLabel2(name, 26, cut), "Marble...");
    EXPECT_TRUE(h.loggedContaining("Marblerunner "));
    EXPECT_TRUE(h.loggedContaining("Marblerunne... "));
    EXPECT_TRUE(h.loggedContaining("Marble... "));
    // Tries run from the whole text downwards and stop at the first fit, so nothing shorter than
    // \"Marble...\" is measured or logged.
    EXPECT_FALSE(h.loggedContaining("Marbl... "));
    EXPECT_TRUE(h.logged("<-- Marble..."));

    // Without an ellipsis: the longest leading part that fits.
    EXPECT_EQ(getLimitedLabel2(name, 26, widthOf("Marble", 26), ""), "Marble");
}

TEST_F(LimitedLabelTest, CutsNeverSplitACharacter) {
    // Two-, three- and four-byte characters; every width from nothing to the whole name.
    for (const std::string name : {"Ünïcödé Spïelér", "弹珠跑酷的玩家", "Go🙂🚀🎲🎯 go"}) {
        const int full = widthOf(name, 26);
        ASSERT_GT(full, 0) << name;
        for (int width = 1; width <= full; ++width) {
            for (const std::string& shown : {getLimitedLabel(name, 26, width), getLimitedLabel2(name, 26, width, "")}) {
                // Cleaning leaves valid UTF-8 unchanged, so any difference means that a character
                // was cut in the middle.
                ASSERT_EQ(eng::sanitizeUtf8(shown), shown) << name << " at " << width;
                // Strips the dots that the first form appends. If only the dots were returned, the
                // kept part is empty and passes as a leading part of the name.
                const std::string kept = shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "...") == 0
                                             ? shown.substr(0, shown.size() - 3)
                                             : shown;
                ASSERT_EQ(name.compare(0, kept.size(), kept), 0) << shown;
            }
        }
    }
}

// The fit by its definition: each shorter leading part with the ellipsis, measured alone.
std::string fitOneByOne(const std::string& text, int fontSize, int maxWidth, const std::string& ellipsis) {
    if (maxWidth <= 0) return "";
    auto width = [&](const std::string& t) { return eng::Label::systemFontTextWidth(t, "", float(fontSize)); };
    if (width(text) <= float(maxWidth)) return text;
    for (size_t keep = text.size(); keep > 0;) {
        // Steps back one byte and then on to a character boundary, so a whole character goes at a
        // time: with two three-byte characters, 6 becomes 5 and then 3. Lone continuation bytes
        // follow the same rule.
        keep = eng::utf8CutPoint(text, keep - 1);
        const float w = width(text.substr(0, keep) + ellipsis);
        // At keep 0 the candidate is the ellipsis alone. A measured width of 0 does not count as a
        // fit, and the loop then ends in the plain ellipsis whatever the limit.
        if (w > 0.f && w <= float(maxWidth)) return text.substr(0, keep) + ellipsis;
    }
    return ellipsis;
}

TEST_F(LimitedLabelTest, OnePassFitAgreesWithMeasuringEachTry) {
    // Kerning pairs, a second line, a tab, bytes that are no UTF-8, a cut before a lone
    // continuation byte, wide characters.
    const std::string texts[] = {"AVAWAY To Ty Yo", "two\nlines here", "tab\there", std::string("ok\xff\xfe ok"),
                                 std::string("\x80\x80lead"), "弹珠 Run 🙂 ok"};
    for (const std::string& text : texts) {
        const int full = widthOf(text, 22);
        // Runs two pixels past the full width, so the case where the text comes back uncut is
        // compared as well.
        for (int width = 1; width <= full + 2; ++width)
            for (const std::string ellipsis : {"...", "", "…"})
                ASSERT_EQ(getLimitedLabel2(text, 22, width, ellipsis), fitOneByOne(text, 22, width, ellipsis))
                    << text << " in " << width << " with '" << ellipsis << "'";
    }
}

}  // namespace
