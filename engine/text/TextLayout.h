#pragma once
// Breaks text into lines and places every glyph on its line: the part shared by bitmap and
// outline fonts. Lines end at '\n'; with a maximum width they also wrap, after the last space
// that fits or between two ideographs (Chinese text; never before a closing comma or stop), and
// inside a word only when it alone is wider than the line.
#include <cstddef>
#include <string>
#include <vector>

namespace eng {

// What the layout needs of a font, in points.
class GlyphMetrics {
public:
    virtual ~GlyphMetrics() = default;
    // Glyphs the font cannot show are left out of the layout.
    virtual bool hasGlyph(char32_t codePoint) = 0;
    virtual float advance(char32_t codePoint) = 0;
    // Adjustment of the pen between `left` and `right` (negative pulls them together).
    virtual float kerning(char32_t left, char32_t right) = 0;
};

struct PlacedGlyph {
    char32_t codePoint = 0;
    size_t line = 0;
    float x = 0.f;    // the glyph's origin on its line, from the line's left edge
    float end = 0.f;  // x plus the advance
    size_t source = 0;  // index of the code point in the laid-out text
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;  // one per line; empty for empty text

    size_t lineCount() const { return lineWidths.size(); }
    float width() const;  // the widest line
};

// `maxLineWidth` <= 0 means no wrapping.
TextLayout layoutText(const std::u32string& text, GlyphMetrics& metrics, float maxLineWidth);
// The same into `out`, reusing its storage (a label shown anew every frame allocates nothing).
void layoutText(const std::u32string& text, GlyphMetrics& metrics, float maxLineWidth, TextLayout& out);

}  // namespace eng
