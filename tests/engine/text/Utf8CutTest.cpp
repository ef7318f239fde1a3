/*
 * Checks that cutting a UTF-8 string at a byte limit leaves whole characters, by trying limits
 * inside, between and beyond characters of one to four bytes.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8CutTest, CutPointsBackOffToTheStartOfTheCharacter) {
    const std::string text = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x99\x82z";  // a é 中 🙂 z: 1 + 2 + 3 + 4 + 1 bytes
    struct Case {
        size_t bytes;
        size_t cut;
    };
    // Limit 5 falls inside 中 (bytes 3 to 5), so the cut backs off to 3.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 3}, {6, 6}, {7, 6},
                          {8, 6}, {9, 6}, {10, 10}, {11, 11}, {12, 11}, {1000, 11}};
    for (const Case& c : cases) {
        EXPECT_EQ(eng::utf8CutPoint(text, c.bytes), c.cut) << c.bytes;
        const std::string head = text.substr(0, eng::utf8CutPoint(text, c.bytes));
        EXPECT_EQ(eng::sanitizeUtf8(head), head) << c.bytes;
    }
    EXPECT_EQ(eng::utf8CutPoint("", 3), 0u);
}

}  // namespace
