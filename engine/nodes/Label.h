#pragma once
// A text node in one of three kinds: a bitmap font (.fnt, one quad per glyph from the font's
// page), an outline font file named by the game (TTF) or a system font (both measured and
// rendered with FreeType into one texture, redrawn only when text, font or size change).
//
// The content size follows the text at once: the widest line by the glyph advances, and the
// number of lines times the line height; a dimension set with setDimensions replaces the
// measured one. Lines wrap at the set width. Anchor (0.5, 0.5). The drawn colour is the node's
// displayed colour and opacity times the text colour.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/text/BMFont.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TextLayout.h"
#include "engine/textures/Texture.h"

namespace eng {

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12.f;
    TTFConfig() = default;
    TTFConfig(std::string file, float size) : fontFilePath(std::move(file)), fontSize(size) {}
};

class Label : public Node {
public:
    enum class Kind { BMFont, TTF, SystemFont };
    static constexpr float kDefaultSystemFontSize = 12.f;

    // A system-font label with the default font at 12 points and no text.
    static Label* create();
    // A font that cannot be loaded gives an empty label (logged), never null.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlign = TextHAlignment::Left, float maxLineWidth = 0.f);
    // A missing font file falls back to the default system font.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlign = TextHAlignment::Left, float maxLineWidth = 0.f);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);

    // The width createWithSystemFont(text, fontName, fontSize) would have, without making the
    // label: for measuring many texts, as fitting a name into a box does.
    static float systemFontTextWidth(const std::string& text, const std::string& fontName, float fontSize);
    // systemFontTextWidth of every leading part of `text` followed by `suffix`, in one pass:
    // element b is the width of text.substr(0, b) + suffix, for every b at which the UTF-8 text
    // can be cut (utf8CutPoint(text, b) == b); other elements are unspecified. Size
    // text.size() + 1.
    static std::vector<float> systemFontLeadingWidths(const std::string& text, const std::string& suffix,
                                                      const std::string& fontName, float fontSize);

    Label();
    bool init() override;

    Kind getKind() const { return kind_; }

    // UTF-8 text; malformed bytes are not shown.
    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Number of characters (code points) in the text.
    size_t getStringLength() const { return codePoints_.size(); }
    size_t getStringNumLines() const { return layout_.lineCount(); }

    // Switches to a bitmap font; false (and an empty label) when it cannot be loaded.
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return bmFontFile_; }
    // Switches to an outline font file; false when the size is not positive (nothing changes then).
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return ttfConfig_; }
    // Switches to a system font by name ("" or an unknown name: the default system font).
    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return systemFontName_; }
    // Size of the system font; applies to a system-font label, kept for when it becomes one.
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return systemFontSize_; }
    // The font file the outline kinds draw with ("" for a bitmap font or when there is none).
    const std::string& getResolvedFontFile() const { return resolvedFontFile_; }

    // A width above 0 fixes the content width and wraps lines there; a height above 0 fixes the
    // content height. (0, 0) goes back to measured sizes.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    // Wraps lines at `width` without fixing the content width (0: no wrapping).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setHorizontalAlignment(TextHAlignment align);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment align);
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);

    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    // Height of one line of the current font (0 without a usable font).
    float getLineHeight() const { return lineHeight_; }
    // The glyph placement of the current text.
    const TextLayout& getLayout() const { return layout_; }
    // The rendered text of an outline-font label, drawn now if out of date; null for a bitmap
    // font or an empty box.
    Texture* getTextTexture();

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

private:
    // A label holding `text` with its alignment, before its font is set.
    static Label* createWithText(const std::string& text, TextHAlignment hAlign);

    void relayout();
    // What a new label starts as: the default system font, laid out.
    void layoutInDefaultFont();
    // Lays out `codePoints` in the outline font file `fontFile` at `points`; false (and nothing
    // laid out) when the font cannot be used at that size.
    static bool layoutOutline(const std::string& fontFile, float points, const std::u32string& codePoints, float wrap,
                              TextLayout& layout, float& lineHeight, Size& measured);
    void drawBMFont(Renderer& renderer, const Affine& m, Color4B color);
    void drawOutline(Renderer& renderer, const Affine& m, Color4B color);
    float wrapWidth() const;
    float outlineSize() const { return kind_ == Kind::TTF ? ttfConfig_.fontSize : systemFontSize_; }

    Kind kind_ = Kind::SystemFont;
    std::string text_;
    std::u32string codePoints_;
    std::string bmFontFile_;
    RefPtr<BMFont> bmFont_;
    TTFConfig ttfConfig_;
    std::string systemFontName_;
    float systemFontSize_ = kDefaultSystemFontSize;
    std::string resolvedFontFile_;

    Size dimensions_;
    float maxLineWidth_ = 0.f;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B textColor_;

    TextLayout layout_;
    float lineHeight_ = 0.f;
    RefPtr<Texture> texture_;
    bool textureDirty_ = true;
    bool fontPending_ = false;  // made by a factory that sets the font (and lays out) next
};

}  // namespace eng
