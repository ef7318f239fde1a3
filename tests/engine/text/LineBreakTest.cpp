// Where a line that is cut after the longest part that fits ends instead: at the last whole word
// for Latin text, between any two characters for Chinese, inside a word only when it alone is
// wider than the line.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/LineBreak.h"

namespace {

TEST(LineBreakTest, CutsMoveBackToWholeWords) {
    struct Case {
        const char* text;
        size_t fits;
        const char* line;
        const char* next;
    } cases[] = {
        {"Tap to hop over every stone", 17, "Tap to hop over", "every stone"},  // inside "every"
        {"Tap to hop over every stone", 16, "Tap to hop over", "every stone"},  // right after the space
        {"Tap to hop over every stone", 15, "Tap to hop over", "every stone"},  // at the space
        {"Tap  to", 4, "Tap", "to"},                                            // spaces dropped both sides
        {"Tap", 10, "Tap", ""},                                                 // all fits
        {"Unbreakable", 4, "Unbr", "eakable"},                                  // one word wider than the line
        {"Stones, gold", 9, "Stones,", "gold"},  // punctuation stays with its word
        {"跳过每一块石头", 9, "跳过每", "一块石头"},  // between characters
        {"跳过每一块石头", 10, "跳过每", "一块石头"}, // never inside a character
        {"收集金币，解锁", 12, "收集金", "币，解锁"},  // no comma at a line's start
        {"Hop 跳过", 6, "Hop", "跳过"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.fits));
        const std::string text = c.text;
        const eng::LineCut cut = eng::cutAtWord(text, c.fits);
        EXPECT_EQ(text.substr(0, cut.end), c.line);
        EXPECT_EQ(text.substr(cut.next), c.next);
    }
}

TEST(LineBreakTest, LatinWordsHoldTogetherAndIdeographsBreak) {
    EXPECT_FALSE(eng::canBreakBetween(U'e', U'v'));
    EXPECT_TRUE(eng::canBreakBetween(U' ', U'e'));
    EXPECT_FALSE(eng::canBreakBetween(U'r', U' '));
    EXPECT_TRUE(eng::canBreakBetween(U'跳', U'过'));
    EXPECT_TRUE(eng::canBreakBetween(U'a', U'跳'));
    EXPECT_FALSE(eng::canBreakBetween(U'币', U'，'));
}

}  // namespace
