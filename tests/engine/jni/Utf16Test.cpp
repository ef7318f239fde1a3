/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions: exact results for well-formed
 * text, a round trip of every Unicode scalar value, and U+FFFD in place of ill-formed input.
 */
#include "engine/jni/Utf16.h"

#include <gtest/gtest.h>

namespace {

using eng::utf16::fromUtf8;
using eng::utf16::toUtf8;

// Lets the tests pass whole strings; the explicit size keeps embedded zeros.
std::string toUtf8(const std::u16string& s) { return eng::utf16::toUtf8(s.data(), s.size()); }

TEST(Utf16, WellFormedTextOfEveryLengthConvertsExactly) {
    const std::string utf8 = std::string("A\xc3\xa9\xe4\xb8\x96\xf0\x9f\x98\x80") + '\0' + "\xef\xbf\xbf";
    const std::u16string units = std::u16string(u"A\u00e9\u4e16\U0001F600") + u'\0' + u"\uffff";
    EXPECT_EQ(fromUtf8(utf8), units);
    EXPECT_EQ(toUtf8(units), utf8);
    EXPECT_EQ(fromUtf8(""), u"");
}

TEST(Utf16, EveryScalarValueRoundTrips) {
    std::u16string all;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are not scalar values and have no valid UTF-8 form.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (c < 0x10000) {
            all += static_cast<char16_t>(c);
        } else {
            // Splits the 20 bits above 0x10000 into two halves: U+10000 gives D800 DC00, and
            // U+10FFFF gives DBFF DFFF.
            all += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            all += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    EXPECT_EQ(fromUtf8(toUtf8(all)), all);
}

TEST(Utf16, IllFormedInputBecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string expected;
    };
    // A cut but valid beginning such as e4 b8 becomes one replacement. In e0 80 af the second byte
    // may not follow e0, so each byte is replaced separately.
    const Case cases[] = {
        {"\xc0\xaf", u"\ufffd\ufffd"},                // overlong "/"
        {"\xe0\x80\xaf", u"\ufffd\ufffd\ufffd"},      // overlong, three bytes
        {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},      // a surrogate written as UTF-8 (CESU)
        {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},  // beyond U+10FFFF
        {"a\xe4\xb8" "b", u"a\ufffdb"},               // cut sequence: one replacement
        {"\xe4\xb8", u"\ufffd"},                      // cut at the end
        {"\x80z", u"\ufffdz"},                        // stray continuation byte
        {"\xff\xfe", u"\ufffd\ufffd"},
    };
    for (const auto& c : cases) EXPECT_EQ(fromUtf8(c.utf8), c.expected) << testing::PrintToString(c.utf8);

    // A lone surrogate becomes the three bytes of U+FFFD, and the b after it is kept.
    EXPECT_EQ(toUtf8(std::u16string(u"a") + char16_t(0xD83D) + u"b"), "a\xef\xbf\xbd" "b");  // lone high
    EXPECT_EQ(toUtf8(std::u16string(1, char16_t(0xDE00))), "\xef\xbf\xbd");                 // lone low
    EXPECT_EQ(toUtf8(std::u16string(1, char16_t(0xD83D))), "\xef\xbf\xbd");                 // high at the end
}

}  // namespace
