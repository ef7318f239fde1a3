#pragma once
// The text form of a bitmap font description (.fnt): line metrics, page pictures, glyph
// rectangles with their offsets and advances, and kerning pairs.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"

namespace eng {

struct BMFontGlyph {
    Rect rect;  // in the page picture, pixels, origin top-left
    float xOffset = 0.f, yOffset = 0.f;  // from the pen and the line's top to the glyph's top-left
    float xAdvance = 0.f;
    int page = 0;
};

struct BMFontData {
    float lineHeight = 0.f;
    float base = 0.f;  // from the line's top down to the baseline
    int scaleW = 0, scaleH = 0;
    std::map<int, std::string> pageFiles;  // page id -> picture file, relative to the .fnt
    std::unordered_map<char32_t, BMFontGlyph> glyphs;
    std::unordered_map<uint64_t, float> kernings;  // (first << 32 | second) -> amount

    static uint64_t kerningKey(char32_t first, char32_t second) { return (uint64_t(first) << 32) | second; }
};

// Parses the text form. Returns false with the reason in `error` when the description is not
// usable: binary form, no "common" line or a line height of 0 or less, no page, a glyph on an
// undeclared page, a negative glyph size, or a required number that is missing or not a number.
bool parseBMFont(const std::string& text, BMFontData& out, std::string& error);

}  // namespace eng
