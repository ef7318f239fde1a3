#pragma once
// One outline font file opened with FreeType: metrics and glyph coverage at a chosen size, in
// points (one point is one pixel of the text texture). Faces are opened once and cached by
// path. FreeType is not thread-safe: game thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/text/TextLayout.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct FT_SizeRec_;

namespace eng {

// 8-bit coverage of one rendered glyph, rows top first, placed relative to the pen on the baseline.
struct GlyphBitmap {
    int width = 0, rows = 0;
    int left = 0;  // from the pen to the bitmap's left column
    int top = 0;   // from the baseline up to the bitmap's top row
    std::vector<uint8_t> coverage;
};

class FontFace : public GlyphMetrics {
public:
    ~FontFace() override;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& getPath() const { return path_; }
    // Sizes of 0 or less, or that FreeType refuses, keep the previous size and return false.
    bool setSize(float points);
    float getSize() const { return size_; }

    // At the current size: the baseline's distance below the top of a line, the (negative)
    // descender, and their distance, which is the line height.
    float ascender() const;
    float descender() const;
    float lineHeight() const { return ascender() - descender(); }

    // Control characters other than tab have no glyph; anything else does (missing ones show the
    // font's replacement glyph). A tab advances like four spaces.
    bool hasGlyph(char32_t codePoint) override;
    float advance(char32_t codePoint) override;
    float kerning(char32_t left, char32_t right) override;
    bool hasKerning() const;

    // Renders one glyph at the current size; false when FreeType cannot.
    bool rasterize(char32_t codePoint, GlyphBitmap& out);

private:
    friend class FontLibrary;
    FontFace(FT_FaceRec_* face, std::string path, std::unique_ptr<std::string> fileBytes);
    uint32_t glyphIndex(char32_t codePoint) const;

    FT_FaceRec_* face_;
    std::string path_;
    // A font of FileUtils' asset source, read whole: FreeType reads it from here while the face lives.
    std::unique_ptr<std::string> fileBytes_;
    float size_ = 0.f;
    std::unordered_map<uint64_t, float> advances_;  // (26.6 size << 32 | code point) -> advance
    // Labels of different sizes alternate all the time; FreeType scales a face for a size slowly,
    // so each size used keeps its own scaled size object (owned by the face), up to a few.
    std::unordered_map<long, FT_SizeRec_*> sizes_;  // 26.6 size -> its size object
    FT_SizeRec_* spareSize_ = nullptr;              // for sizes beyond those kept
};

class FontLibrary {
public:
    static FontLibrary& instance();
    ~FontLibrary();
    // The face of `path`, opened on first use; null (logged once per path) when it cannot be opened.
    FontFace* face(const std::string& path);
    // Closes every face (pointers handed out before become invalid).
    void clear();

private:
    FontLibrary();
    FT_LibraryRec_* library_ = nullptr;
    std::map<std::string, std::unique_ptr<FontFace>> faces_;
    std::map<std::string, bool> failed_;
};

}  // namespace eng
