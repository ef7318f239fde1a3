/*
 * Turns UTF-8 text into glyph coverage and blends it onto an Image, centred in a box. Text passes
 * through three stages in draw: bytes become code points, code points become lines, and lines are
 * measured to settle a size before their glyphs are rendered. Until load has succeeded once, draw
 * returns without painting. Both take the same mutex, because the FreeType face holds the current
 * size and the last loaded glyph as state shared by all callers.
 */
#include "raster/Caption.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

namespace ag {

// Releases the face before the library that created it, since closing the library also destroys
// its faces. Either pointer may still be null when load gave up halfway.
struct CaptionFont::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// A malformed or cut-off sequence yields U+FFFD and moves on by one byte, so decoding picks up
// again at the next lead byte.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the number of continuation bytes: 0xC3 >> 5 is 6, so
        // one follows. A stray continuation byte such as 0x80 matches no case and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three extra bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = ok && (cc >> 6) == 2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

std::vector<std::vector<char32_t>> splitLines(const std::vector<char32_t>& text) {
    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t c : text) {
        if (c == U'\n') lines.emplace_back();
        else lines.back().push_back(c);
    }
    return lines;
}

// Uses the face's current pixel size, so that must be set first. Advances are in 1/64 pixel, hence
// the shift by 6 after summing.
int lineWidth(FT_Face face, const std::vector<char32_t>& line) {
    long width = 0;
    for (char32_t c : line) {
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0) continue;
        width += face->glyph->advance.x;
    }
    return static_cast<int>(width >> 6);
}

}  // namespace

CaptionFont::CaptionFont() = default;
CaptionFont::~CaptionFont() = default;

bool CaptionFont::load(const std::string& path, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Built in a local so that a failed load frees its half-made state and leaves an earlier font
    // in place.
    auto f = std::make_unique<Face>();
    if (FT_Init_FreeType(&f->library) != 0) {
        error = "FreeType did not start";
        return false;
    }
    if (FT_New_Face(f->library, path.c_str(), 0, &f->face) != 0) {
        error = "cannot open font " + path;
        return false;
    }
    face_ = std::move(f);
    return true;
}

bool CaptionFont::available() const { return face_ != nullptr; }

void CaptionFont::draw(Image& img, const std::string& text, const PixelRect& box, Rgba color, int pixelSize) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!face_ || text.empty() || box.w <= 0 || box.h <= 0) return;
    FT_Face face = face_->face;
    auto lines = splitLines(decodeUtf8(text));
    int count = static_cast<int>(lines.size());
    // For a box 100 high, one line starts at min(50, 80) = 50 and two lines at min(50, 40) = 40.
    int size = pixelSize > 0 ? pixelSize : std::max(4, std::min(box.h / 2, box.h * 8 / (10 * count)));
    // Shrink an automatic size until every line fits 92% of the box width.
    for (;;) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        int widest = 0;
        for (const auto& l : lines) widest = std::max(widest, lineWidth(face, l));
        // A size given by the caller is used as it is. An automatic one drops by a tenth per
        // round, 50 to 45 to 40, and stops at 4 even if a line is still too wide.
        if (pixelSize > 0 || widest <= box.w * 92 / 100 || size <= 4) break;
        size = std::max(4, size * 9 / 10);
    }
    int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    int descender = static_cast<int>(face->size->metrics.descender >> 6);
    // The descender is negative below the baseline, so subtracting it adds its depth.
    int lineHeight = ascender - descender;
    int top = box.y + (box.h - lineHeight * count) / 2;
    for (int li = 0; li < count; ++li) {
        int penX = box.x + (box.w - lineWidth(face, lines[static_cast<size_t>(li)])) / 2;
        int baseline = top + li * lineHeight + ascender;
        for (char32_t c : lines[static_cast<size_t>(li)]) {
            if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
            FT_GlyphSlot g = face->glyph;
            const FT_Bitmap& bm = g->bitmap;
            for (unsigned y = 0; y < bm.rows; ++y) {
                for (unsigned x = 0; x < bm.width; ++x) {
                    // Rows are pitch bytes apart, which can differ from the bitmap width.
                    unsigned char cov = bm.buffer[static_cast<long>(y) * bm.pitch + x];
                    if (cov == 0) continue;
                    // bitmap_top counts upwards from the baseline while image rows grow downwards,
                    // hence the subtraction.
                    img.blend(penX + g->bitmap_left + static_cast<int>(x), baseline - g->bitmap_top + static_cast<int>(y),
                              color, cov / 255.f);
                }
            }
            penX += static_cast<int>(g->advance.x >> 6);
        }
    }
}

}  // namespace ag
