/*
 * Walks the placed glyphs once and looks at each line break: the last glyph of one line and the
 * first of the next. A space after the break is a fault at once; otherwise the two glyphs tell
 * whether a word was cut, and the word's full width tells whether it had to be. The first fault
 * found ends the walk.
 */
#include "desktop/gallery/TextWrapCheck.h"

#include <cstdio>

#include "engine/text/LineBreak.h"
#include "engine/text/Utf8.h"

namespace {

// A glyph joins its neighbour in one word when neither may break from the other.
bool joined(const eng::PlacedGlyph& a, const eng::PlacedGlyph& b) {
    // The source positions must follow each other: where text between two glyphs was not placed,
    // they are not one word.
    return b.source == a.source + 1 && !eng::canBreakBetween(a.codePoint, b.codePoint) &&
           !eng::isBreakingSpace(a.codePoint) && !eng::isBreakingSpace(b.codePoint);
}

}  // namespace

std::string wrapFault(const eng::TextLayout& layout, float wrapWidth) {
    const auto& glyphs = layout.glyphs;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const bool firstOfLine = i == 0 || glyphs[i].line != glyphs[i - 1].line;
        if (!firstOfLine || i == 0) continue;
        if (eng::isBreakingSpace(glyphs[i].codePoint)) return "line " + std::to_string(glyphs[i].line + 1) + " starts with a space";
        if (!joined(glyphs[i - 1], glyphs[i])) continue;
        // The whole word, across the break: allowed only when it alone is wider than the line.
        size_t first = i - 1, last = i;
        while (first > 0 && joined(glyphs[first - 1], glyphs[first])) --first;
        while (last + 1 < glyphs.size() && joined(glyphs[last], glyphs[last + 1])) ++last;
        float width = 0.f;
        std::u32string word;
        for (size_t g = first; g <= last; ++g) {
            // Adds up each glyph's own extent, because positions on different lines cannot be
            // subtracted from each other.
            width += glyphs[g].end - glyphs[g].x;
            word += glyphs[g].codePoint;
        }
        // At a wrap width of 100, a cut word of 80 would have fitted on a line and is a fault; one
        // of 120 is passed over and the walk goes on. Without a positive wrap width a cut word is
        // a fault at any length.
        if (wrapWidth <= 0.f || width <= wrapWidth) {
            char figures[64];
            std::snprintf(figures, sizeof figures, " (%.0f points, the line %.0f)", double(width), double(wrapWidth));
            return "the word \"" + eng::codePointsToUtf8(word) + "\" is broken across lines " +
                   std::to_string(glyphs[i - 1].line + 1) + " and " + std::to_string(glyphs[i].line + 1) + figures;
        }
    }
    return "";
}
