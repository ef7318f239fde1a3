#include "engine/text/TextLayout.h"

#include <algorithm>

#include "engine/text/LineBreak.h"

namespace eng {

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

}  // namespace

float TextLayout::width() const {
    float w = 0.f;
    for (float lw : lineWidths) w = std::max(w, lw);
    return w;
}

TextLayout layoutText(const std::u32string& text, GlyphMetrics& metrics, float maxLineWidth) {
    TextLayout out;
    layoutText(text, metrics, maxLineWidth, out);
    return out;
}

void layoutText(const std::u32string& text, GlyphMetrics& metrics, float maxLineWidth, TextLayout& out) {
    out.glyphs.clear();
    out.lineWidths.clear();
    if (text.empty()) return;
    out.glyphs.reserve(text.size());  // at most one glyph per code point, even across wraps

    size_t lineStart = 0;      // first glyph of the current line in out.glyphs
    size_t lastSpace = kNone;  // last space glyph on the current line
    size_t lastJoint = kNone;  // last glyph of the line before which it may end (between ideographs)
    float pen = 0.f;
    char32_t previous = 0;
    bool hasPrevious = false;

    auto finishLine = [&](float width) {
        out.lineWidths.push_back(width);
        lineStart = out.glyphs.size();
        lastSpace = kNone;
        lastJoint = kNone;
        pen = 0.f;
        hasPrevious = false;
    };

    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = text[i];
        if (cp == U'\n') {
            finishLine(pen);
            ++i;
            continue;
        }
        if (cp == U'\r' || !metrics.hasGlyph(cp)) {
            ++i;
            continue;
        }
        float kern = hasPrevious ? metrics.kerning(previous, cp) : 0.f;
        float advance = metrics.advance(cp);
        bool space = isBreakingSpace(cp);
        bool lineHasGlyphs = out.glyphs.size() > lineStart;
        if (maxLineWidth > 0.f && !space && lineHasGlyphs && pen + kern + advance > maxLineWidth) {
            const bool afterSpace = isBreakingSpace(previous);
            if (!afterSpace && canBreakBetween(previous, cp)) {
                finishLine(pen);  // between two ideographs: break before this glyph
                continue;
            }
            if (lastJoint != kNone && lastJoint > lineStart && (lastSpace == kNone || lastJoint > lastSpace)) {
                // Back to the last joint between ideographs: the glyphs after it move down.
                const float width = out.glyphs[lastJoint - 1].end;
                i = out.glyphs[lastJoint].source;
                out.glyphs.resize(lastJoint);
                finishLine(width);
                continue;
            }
            if (lastSpace != kNone) {
                size_t runStart = lastSpace;
                while (runStart > lineStart && isBreakingSpace(out.glyphs[runStart - 1].codePoint)) --runStart;
                if (runStart > lineStart) {
                    // Wrap after the spaces: the words behind them move to the next line.
                    float width = out.glyphs[runStart - 1].end;
                    i = out.glyphs[lastSpace].source + 1;
                    out.glyphs.resize(runStart);
                    finishLine(width);
                    continue;
                }
            }
            finishLine(pen);  // no space to wrap at: break before this glyph
            continue;
        }
        if (lineHasGlyphs && !space && !isBreakingSpace(previous) && canBreakBetween(previous, cp))
            lastJoint = out.glyphs.size();
        PlacedGlyph g;
        g.codePoint = cp;
        g.line = out.lineWidths.size();
        g.x = pen + kern;
        g.end = g.x + advance;
        g.source = i;
        out.glyphs.push_back(g);
        if (space) lastSpace = out.glyphs.size() - 1;
        pen = g.end;
        previous = cp;
        hasPrevious = true;
        ++i;
    }
    finishLine(pen);
}

}  // namespace eng
