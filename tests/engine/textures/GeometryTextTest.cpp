/*
 * Tests the parsers that turn braced text such as "{1,2}" into a Vec2, Size or Rect: what they
 * accept, what they refuse, and how exactly a number written in the text arrives as a float.
 */
#include "engine/textures/GeometryText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::Rect;
using eng::Size;
using eng::Vec2;

TEST(GeometryTextTest, ReadsBracedNumbers) {
    Rect r;
    ASSERT_TRUE(eng::parseRectText("{{12,34},{56,78}}", r));
    EXPECT_EQ(r, Rect(12, 34, 56, 78));
    ASSERT_TRUE(eng::parseRectText("{ {1.5, -2}, {3e1, 4} }", r));
    EXPECT_EQ(r, Rect(1.5f, -2, 30, 4));
    Vec2 v;
    ASSERT_TRUE(eng::parseVec2Text("{-3.25,0.5}", v));
    EXPECT_EQ(v, Vec2(-3.25f, 0.5f));
    Size s;
    ASSERT_TRUE(eng::parseSizeText("{20,14}", s));
    EXPECT_EQ(s, Size(20, 14));
}

TEST(GeometryTextTest, RejectsWrongCountsAndNonNumbers) {
    const char* bad[] = {"", "{}", "{1}", "{1,2,3}", "{a,b}", "{1,2x}", "{nan,1}", "{inf,1}", "{1e40,1}"};
    for (const char* text : bad) {
        // 9 occurs in none of the texts, so a parser that stored the 1 of "{1,2x}" before finding
        // the fault would show.
        Vec2 v(9, 9);
        EXPECT_FALSE(eng::parseVec2Text(text, v)) << text;
        EXPECT_EQ(v, Vec2(9, 9)) << "left unchanged: " << text;
    }
    Rect r;
    EXPECT_FALSE(eng::parseRectText("{{1,2},{3}}", r));
    EXPECT_FALSE(eng::parseRectText("{{1,2},{3,4},{5,6}}", r));
}

TEST(GeometryTextTest, WholeNumbersReadAsTheGeneralConversionReadsThem) {
    struct Case {
        const char* text;
        bool ok;
        Vec2 value;
    };
    // 16777217 is 2^24 + 1, halfway between two floats, and the tie goes to the even one,
    // 16777216.
    const Case cases[] = {
        {"{007,-0}", true, Vec2(7, -0.f)},
        {"{999999999,-999999999}", true, Vec2(999999999.f, -999999999.f)},
        {"{1000000000,1}", true, Vec2(1e9f, 1)},  // the bound itself
        {"{1000000001,1}", false, {}},
        {"{12.5,3e2}", true, Vec2(12.5f, 300)},
        {"{16777217,1}", true, Vec2(16777216.f, 1)},  // rounded to the nearest float
        {"{-,1}", false, {}},
        {"{12x,1}", false, {}},
        {"{1-2,3}", false, {}},
        {"{1 2}", true, Vec2(1, 2)},
    };
    for (const Case& c : cases) {
        Vec2 v(9, 9);
        EXPECT_EQ(eng::parseVec2Text(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
            // -0 and 0 compare equal, so a sign lost from "{007,-0}" would pass the check above;
            // signbit tells them apart.
            EXPECT_EQ(std::signbit(v.y), std::signbit(c.value.y)) << c.text;
        }
    }
}

}  // namespace
