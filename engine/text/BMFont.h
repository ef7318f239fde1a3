#pragma once
// A loaded bitmap font: the parsed description with its page textures. Loaded once per file
// and shared by every label that names it.
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/text/BMFontData.h"
#include "engine/text/TextLayout.h"
#include "engine/textures/Texture.h"

namespace eng {

class BMFont : public Ref {
public:
    // Loads `fntFile` (found through the file search paths) and its pages through the texture
    // cache. Null, with one log line, when the file is missing or malformed or a page cannot be
    // loaded. Glyphs whose rectangle lies outside their page are dropped (logged once).
    static BMFont* load(const std::string& fntFile);

    const std::string& getPath() const { return path_; }
    const BMFontData& data() const { return data_; }
    float getLineHeight() const { return data_.lineHeight; }
    // Null when the font has no such glyph.
    const BMFontGlyph* findGlyph(char32_t codePoint) const;
    Texture* pageTexture(int page) const;

    // Metrics view for the layout; missing glyphs are left out.
    GlyphMetrics& metrics() { return metrics_; }

private:
    class Metrics : public GlyphMetrics {
    public:
        explicit Metrics(const BMFont& font) : font_(font) {}
        bool hasGlyph(char32_t cp) override { return font_.findGlyph(cp) != nullptr; }
        float advance(char32_t cp) override;
        float kerning(char32_t left, char32_t right) override;

    private:
        const BMFont& font_;
    };

    BMFont() : metrics_(*this) {}
    std::string path_;
    BMFontData data_;
    std::map<int, RefPtr<Texture>> pages_;
    Metrics metrics_;
};

// Fonts by the name they were asked for, so each file is read and parsed once.
class BMFontCache {
public:
    static BMFontCache& instance();
    // The cached font, loading it on first use; null when it cannot be loaded (not cached, so a
    // file that appears later is picked up).
    BMFont* get(const std::string& fntFile);
    void clear() { fonts_.clear(); }

private:
    BMFontCache() = default;
    std::map<std::string, RefPtr<BMFont>> fonts_;
};

}  // namespace eng
