/*
 * Turns a string into placed glyphs and draws them, either as one quad per glyph from a bitmap
 * font's pages or as a single quad holding the whole rendered text. A setter that changes text,
 * font or wrapping stores its value and calls relayout(), which refills the layout, the line
 * height and the content size and marks the texture stale. Alignment does not affect the layout,
 * so its setters just mark the texture. Drawing reads that state, and for outline fonts the
 * texture is rendered on first use after a change. The static width functions measure text without
 * a label and must agree with what a label would measure.
 */
#include "engine/nodes/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextRasterizer.h"
#include "engine/text/Utf8.h"

namespace eng {

Label::Label() { anchorPoint_ = Vec2(0.5f, 0.5f); }

// A plain label gets a resolved font and a content size here. One made by a factory skips this,
// because the factory's font setter lays it out anyway.
bool Label::init() {
    if (!fontPending_) layoutInDefaultFont();
    return true;
}

void Label::layoutInDefaultFont() {
    resolvedFontFile_ = FontRegistry::instance().resolveSystemFont(systemFontName_);
    relayout();
}

Label* Label::create() { return makeAutoreleased<Label>(); }

// Fills the text members directly, because setString() would lay the text out before a font is
// chosen. The caller must follow with a call that ends in relayout(), or the label keeps an empty
// layout.
Label* Label::createWithText(const std::string& text, TextHAlignment hAlign) {
    // Laid out once, when the factory sets the font, instead of also in the default font first.
    auto* made = new Label();
    // init() reads this flag, so it is raised before the label is initialised and lowered straight
    // after.
    made->fontPending_ = true;
    Label* label = initAutoreleased(made);
    label->fontPending_ = false;
    label->text_ = text;
    label->codePoints_ = utf8ToCodePoints(text);
    label->hAlign_ = hAlign;
    return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                               float maxLineWidth) {
    Label* label = createWithText(text, hAlign);
    // Stored before the font is set, because that call does the layout and reads the wrap width.
    label->maxLineWidth_ = maxLineWidth;
    label->setBMFontFilePath(fntFile);
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    Label* label = createWithText(text, hAlign);
    label->dimensions_ = dimensions;
    label->vAlign_ = vAlign;
    // A rejected size leaves the kind at SystemFont, so the fallback lays out at the system font
    // size and not at the size that was refused.
    if (!label->setTTFConfig(TTFConfig(fontFile, fontSize))) label->layoutInDefaultFont();
    return label;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlign,
                            float maxLineWidth) {
    Label* label = createWithText(text, hAlign);
    label->maxLineWidth_ = maxLineWidth;
    if (!label->setTTFConfig(config)) label->layoutInDefaultFont();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    Label* label = createWithText(text, hAlign);
    label->dimensions_ = dimensions;
    label->vAlign_ = vAlign;
    // A zero, negative or NaN size fails this test and the label keeps its 12 points.
    if (fontSize > 0.f) {
        label->systemFontSize_ = fontSize;
    } else {
        log("Label: system font size %g is not positive, using %g", double(fontSize), double(label->systemFontSize_));
    }
    label->setSystemFontName(fontName);
    return label;
}

void Label::setString(const std::string& text) {
    // Skipping equal text keeps the rendered texture, so a caller may set the same string on every
    // frame at the cost of a comparison.
    if (text == text_) return;
    text_ = text;
    utf8ToCodePoints(text, codePoints_);
    relayout();
}

// The kind and path change even if the font fails to load. relayout() then finds no font and
// leaves an empty layout, so nothing is drawn until another font is set.
bool Label::setBMFontFilePath(const std::string& fntFile) {
    kind_ = Kind::BMFont;
    bmFontFile_ = fntFile;
    bmFont_ = BMFontCache::instance().get(fntFile);
    resolvedFontFile_.clear();
    relayout();
    return bool(bmFont_);
}

bool Label::setTTFConfig(const TTFConfig& config) {
    // Written as a negated comparison so that NaN is refused too. It stands before the first
    // assignment, so a refused config leaves the label as it was.
    if (!(config.fontSize > 0.f)) {
        log("Label: font size %g of %s is not positive", double(config.fontSize), config.fontFilePath.c_str());
        return false;
    }
    kind_ = Kind::TTF;
    ttfConfig_ = config;
    bmFont_.reset();
    resolvedFontFile_ = FontRegistry::instance().resolveFontFile(config.fontFilePath);
    relayout();
    return true;
}

void Label::setSystemFontName(const std::string& fontName) {
    kind_ = Kind::SystemFont;
    systemFontName_ = fontName;
    bmFont_.reset();
    resolvedFontFile_ = FontRegistry::instance().resolveSystemFont(fontName);
    relayout();
}

void Label::setSystemFontSize(float fontSize) {
    if (!(fontSize > 0.f)) {
        log("Label: system font size %g is not positive", double(fontSize));
        return;
    }
    if (fontSize == systemFontSize_) return;
    systemFontSize_ = fontSize;
    // Other kinds take their size from elsewhere, so the new value waits in the member until
    // setSystemFontName() switches the kind.
    if (kind_ == Kind::SystemFont) relayout();
}

void Label::setDimensions(float width, float height) {
    // Negative values become 0, which means "not fixed". For example, (-5, 40) fixes the height at
    // 40 and leaves the width measured.
    dimensions_ = Size(std::max(0.f, width), std::max(0.f, height));
    relayout();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.f, width);
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment align) {
    if (align == hAlign_) return;
    hAlign_ = align;
    // No relayout is needed: line breaks and widths do not depend on alignment. Bitmap glyphs are
    // aligned anew at each draw, while an outline texture has the alignment baked in and must be
    // rendered again.
    textureDirty_ = true;
}

void Label::setVerticalAlignment(TextVAlignment align) {
    if (align == vAlign_) return;
    vAlign_ = align;
    textureDirty_ = true;
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    setHorizontalAlignment(h);
    setVerticalAlignment(v);
}

// A fixed width wins over the maximum line width. With a width of 200 and a maximum of 120, lines
// wrap at 200.
float Label::wrapWidth() const { return dimensions_.width > 0.f ? dimensions_.width : maxLineWidth_; }

// Rebuilds what depends on text, font and wrapping. Results are cleared first, so that a font that
// cannot be used leaves an empty layout and a line height of 0 instead of the previous text's
// values.
void Label::relayout() {
    layout_.glyphs.clear();  // storage kept: a counter shown anew allocates nothing
    layout_.lineWidths.clear();
    lineHeight_ = 0.f;
    texture_.reset();
    textureDirty_ = true;
    Size measured;
    if (kind_ == Kind::BMFont) {
        if (bmFont_) {
            lineHeight_ = bmFont_->getLineHeight();
            layoutText(codePoints_, bmFont_->metrics(), wrapWidth(), layout_);
            measured = Size(layout_.width(), lineHeight_ * float(layout_.lineCount()));
        }
    } else {
        layoutOutline(resolvedFontFile_, outlineSize(), codePoints_, wrapWidth(), layout_, lineHeight_, measured);
    }
    // Each axis is chosen on its own: a label fixed at 200 wide and 0 high stays 200 wide and
    // grows in height with its lines.
    setContentSize(Size(dimensions_.width > 0.f ? dimensions_.width : measured.width,
                        dimensions_.height > 0.f ? dimensions_.height : measured.height));
}

bool Label::layoutOutline(const std::string& fontFile, float points, const std::u32string& codePoints, float wrap,
                          TextLayout& layout, float& lineHeight, Size& measured) {
    FontFace* face = FontLibrary::instance().face(fontFile);
    // The size is set on the face before anything is measured, since line height and advances
    // depend on it. On failure the output arguments are untouched, so callers must initialise
    // them.
    if (!face || !face->setSize(points)) return false;
    lineHeight = face->lineHeight();
    layoutText(codePoints, *face, wrap, layout);
    // Whole points, so the text texture maps one pixel to one point.
    measured = Size(std::ceil(layout.width()), std::ceil(lineHeight * float(layout.lineCount())));
    return true;
}

float Label::systemFontTextWidth(const std::string& text, const std::string& fontName, float fontSize) {
    // As createWithSystemFont: a size that is not positive keeps the default, with the same line.
    float points = kDefaultSystemFontSize;
    if (fontSize > 0.f)
        points = fontSize;
    else
        log("Label: system font size %g is not positive, using %g", double(fontSize), double(points));
    TextLayout layout;
    float lineHeight = 0.f;
    Size measured;
    // Goes through the same layout function as a label, with a wrap width of 0 so that lines break
    // at newlines and nowhere else.
    layoutOutline(FontRegistry::instance().resolveSystemFont(fontName), points, utf8ToCodePoints(text), 0.f, layout,
                  lineHeight, measured);
    return measured.width;
}

namespace {

// The pen of one unwrapped layout as layoutText moves it, glyph by glyph.
struct LinePen {
    float pen = 0.f;
    float widestDone = 0.f;  // finished lines
    bool anyLine = false;
    char32_t previous = 0;
    bool hasPrevious = false;

    void add(char32_t cp, GlyphMetrics& metrics) {
        anyLine = true;
        if (cp == U'\n') {
            widestDone = std::max(widestDone, pen);
            pen = 0.f;
            hasPrevious = false;
            return;
        }
        // Skipped characters leave `previous` alone, so the glyphs on either side of a carriage
        // return or a missing glyph are kerned as neighbours.
        if (cp == U'\r' || !metrics.hasGlyph(cp)) return;
        const float kern = hasPrevious ? metrics.kerning(previous, cp) : 0.f;
        pen = pen + kern + metrics.advance(cp);
        previous = cp;
        hasPrevious = true;
    }
    // As Label measures a layout: the widest line, in whole points.
    float measured() const { return anyLine ? std::ceil(std::max(widestDone, pen)) : 0.f; }
};

}  // namespace

// Walks one pen through the text and, at each character boundary, finishes a copy of it with the
// suffix. That avoids laying out the whole leading part again for every cut. If the font cannot be
// used, all widths stay 0.
std::vector<float> Label::systemFontLeadingWidths(const std::string& text, const std::string& suffix,
                                                  const std::string& fontName, float fontSize) {
    std::vector<float> widths(text.size() + 1, 0.f);
    const float points = fontSize > 0.f ? fontSize : kDefaultSystemFontSize;
    FontFace* face = FontLibrary::instance().face(FontRegistry::instance().resolveSystemFont(fontName));
    if (!face || !face->setSize(points)) return widths;
    const std::u32string tail = utf8ToCodePoints(suffix);
    // The suffix's own advances and inner kerning are the same after every leading part; only
    // the kerning from the part's last glyph to the suffix's first one changes. Added in the
    // order a layout adds them, so each width is the very one a layout of the whole text gives.
    std::vector<char32_t> tailGlyphs;
    // The three lists run in parallel, one entry per visible suffix glyph. The first kerning entry
    // is a placeholder, because that value depends on the leading part.
    std::vector<float> tailAdvances, tailKerning;  // kerning[i]: from glyph i - 1 to glyph i
    bool tailOnOneLine = true;
    for (char32_t cp : tail) {
        if (cp == U'\n') tailOnOneLine = false;
        if (cp == U'\n' || cp == U'\r' || !face->hasGlyph(cp)) continue;
        tailKerning.push_back(tailGlyphs.empty() ? 0.f : face->kerning(tailGlyphs.back(), cp));
        tailAdvances.push_back(face->advance(cp));
        tailGlyphs.push_back(cp);
    }
    // The pen is taken by value: the suffix must not move the pen that goes on through the text.
    auto withTail = [&](LinePen pen) {
        // A newline in the suffix ends the current line and may make an earlier line the widest,
        // so the stored advances are not enough and the suffix is replayed character by character.
        if (!tailOnOneLine) {
            for (char32_t cp : tail) pen.add(cp, *face);
            return pen.measured();
        }
        for (size_t i = 0; i < tailGlyphs.size(); ++i) {
            const float kern = i > 0 ? tailKerning[i] : pen.hasPrevious ? face->kerning(pen.previous, tailGlyphs[0]) : 0.f;
            pen.pen = pen.pen + kern + tailAdvances[i];
            pen.hasPrevious = true;
        }
        pen.anyLine = pen.anyLine || !tail.empty();
        return pen.measured();
    };
    // One character at a time: a lead byte and its continuation bytes decode alone as they do
    // inside the whole text, since no character runs past a byte that is not a continuation.
    LinePen pen;
    widths[0] = withTail(pen);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        for (char32_t cp : utf8ToCodePoints(text.substr(start, end - start))) pen.add(cp, *face);
        widths[end] = withTail(pen);
        start = end;
    }
    return widths;
}

// The label keeps the reference to the texture. The returned pointer is good until the next
// relayout or the next rendering, so callers should fetch it again instead of storing it.
Texture* Label::getTextTexture() {
    if (kind_ == Kind::BMFont) return nullptr;
    if (textureDirty_) {
        // Cleared before the attempt, so a text that yields no texture is not tried again on every
        // frame but waits for the next change.
        textureDirty_ = false;
        texture_.reset();
        FontFace* face = FontLibrary::instance().face(resolvedFontFile_);
        // The size is set again because the face may have been used at another size since the
        // layout.
        if (face && !layout_.glyphs.empty() && face->setSize(outlineSize())) {
            texture_ = rasterizeText(*face, layout_, contentSize_, hAlign_, vAlign_);
        }
    }
    return texture_.get();
}

void Label::draw(Renderer& renderer, const Affine& m) {
    // Channels multiply as fractions of 255 and round down: a displayed red of 200 under a text
    // red of 128 gives 200 * 128 / 255 = 100.
    Color4B color(uint8_t(displayedColor_.r * textColor_.r / 255), uint8_t(displayedColor_.g * textColor_.g / 255),
                  uint8_t(displayedColor_.b * textColor_.b / 255), uint8_t(displayedOpacity_ * textColor_.a / 255));
    if (color.a == 0 || layout_.glyphs.empty()) return;
    if (kind_ == Kind::BMFont) {
        drawBMFont(renderer, m, color);
    } else {
        drawOutline(renderer, m, color);
    }
}

namespace {

// A quad over node-space [left, right] x [bottom, top] showing texture coordinates [u0, u1] x [v0, v1].
Quad makeQuad(const Affine& m, float left, float bottom, float right, float top, float u0, float v0, float u1,
              float v1, Color4B color) {
    Quad q;
    q.corners[0] = m.apply({left, bottom});
    q.corners[1] = m.apply({right, bottom});
    q.corners[2] = m.apply({right, top});
    q.corners[3] = m.apply({left, top});
    // Texture v runs down while node y runs up, so the bottom corners take v1 and the top corners
    // v0.
    q.uv[0] = {u0, v1};
    q.uv[1] = {u1, v1};
    q.uv[2] = {u1, v0};
    q.uv[3] = {u0, v0};
    q.color = color;
    return q;
}

}  // namespace

void Label::drawBMFont(Renderer& renderer, const Affine& m, Color4B color) {
    if (!bmFont_) return;
    const float boxW = contentSize_.width, boxH = contentSize_.height;
    const float blockTop = alignedBlockTop(lineHeight_ * float(layout_.lineCount()), boxH, vAlign_);
    for (const PlacedGlyph& g : layout_.glyphs) {
        const BMFontGlyph* glyph = bmFont_->findGlyph(g.codePoint);
        // Glyphs without a picture, such as a space, have already moved the pen during layout and
        // need no quad.
        if (!glyph || glyph->rect.size.width <= 0.f || glyph->rect.size.height <= 0.f) continue;
        Texture* page = bmFont_->pageTexture(glyph->page);
        if (!page) continue;
        float left = alignedLineX(layout_.lineWidths[g.line], boxW, hAlign_) + g.x + glyph->xOffset;
        float top = boxH - (blockTop + lineHeight_ * float(g.line) + glyph->yOffset);
        const Rect& r = glyph->rect;
        float pw = float(page->getPixelsWide()), ph = float(page->getPixelsHigh());
        renderer.drawQuad(page, makeQuad(m, left, top - r.size.height, left + r.size.width, top, r.minX() / pw,
                                         r.minY() / ph, r.maxX() / pw, r.maxY() / ph, color));
    }
}

void Label::drawOutline(Renderer& renderer, const Affine& m, Color4B color) {
    Texture* texture = getTextTexture();
    if (!texture) return;
    float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
    // The texture hangs from the top-left corner of the content box at one pixel per point. If its
    // height differs from the box's, the difference shows at the bottom.
    float top = contentSize_.height;
    renderer.drawQuad(texture, makeQuad(m, 0.f, top - h, w, top, 0.f, 0.f, 1.f, 1.f, color));
}

}  // namespace eng
