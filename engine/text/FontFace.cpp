/*
 * Opens outline fonts with FreeType and gives their metrics, kerning and glyph pictures at a
 * current size. FontLibrary owns the FreeType library and one FontFace per path, and remembers
 * paths that failed. A face starts without a size: until setSize() succeeds, its metrics are 0 and
 * rasterize() returns false. Changing the size affects every user of that shared face, so set it
 * before each run of queries.
 */
#include "engine/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace eng {

namespace {

// FreeType's 26.6 fixed point counts 64 units to a pixel: 12.5 is stored as 800.
constexpr float k26_6 = 64.f;
// Shared by advance() and rasterize(), so the measured advance belongs to the same hinted glyph
// that is drawn.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;
constexpr size_t kMaxKeptSizes = 16;

}  // namespace

FontFace::FontFace(FT_FaceRec_* face, std::string path, std::unique_ptr<std::string> fileBytes)
    : face_(face), path_(std::move(path)), fileBytes_(std::move(fileBytes)) {}

// FT_Done_Face also frees the face's size objects, so sizes_ and spareSize_ need no release of
// their own. The members go after this body, so fileBytes_ outlives the face that reads from it.
FontFace::~FontFace() { FT_Done_Face(face_); }

bool FontFace::setSize(float points) {
    // Written as !(points > 0) so that NaN is refused too.
    if (!(points > 0.f) || !std::isfinite(points)) return false;
    if (points == size_) return true;
    FT_F26Dot6 charSize = static_cast<FT_F26Dot6>(std::lround(points * k26_6));
    // A tiny positive size can still round to nothing: 0.001 * 64 is 0.064, which becomes 0.
    if (charSize <= 0) return false;
    auto kept = sizes_.find(long(charSize));
    if (kept != sizes_.end()) {
        if (FT_Activate_Size(kept->second) != 0) return false;
        size_ = points;
        return true;
    }
    // A new size object for this size; beyond kMaxKeptSizes one spare object is rescaled.
    FT_Size previous = face_->size;
    FT_Size target = nullptr;
    // The first 16 sizes each keep their object. The 17th creates the spare, and further sizes
    // rescale that one.
    const bool keep = sizes_.size() < kMaxKeptSizes;
    if (keep || !spareSize_) {
        if (FT_New_Size(face_, &target) != 0) return false;
    } else {
        target = spareSize_;
    }
    // FT_Set_Char_Size scales the active size object, so the target must be activated first, or
    // the previous size would be overwritten. At 72 dpi one point is one pixel.
    if (FT_Activate_Size(target) != 0 || FT_Set_Char_Size(face_, 0, charSize, 72, 72) != 0) {
        // A new object is not yet recorded anywhere and is freed here; the spare stays in use. The
        // previous size then becomes active again, in step with the unchanged size_.
        if (target != spareSize_) FT_Done_Size(target);
        FT_Activate_Size(previous);
        return false;
    }
    if (keep)
        sizes_.emplace(long(charSize), target);
    else
        spareSize_ = target;
    size_ = points;
    return true;
}

float FontFace::ascender() const { return size_ > 0.f ? float(face_->size->metrics.ascender) / k26_6 : 0.f; }

float FontFace::descender() const { return size_ > 0.f ? float(face_->size->metrics.descender) / k26_6 : 0.f; }

// Gives 0 for a code point the font lacks, and glyph 0 is the font's replacement glyph.
uint32_t FontFace::glyphIndex(char32_t codePoint) const { return FT_Get_Char_Index(face_, codePoint); }

bool FontFace::hasGlyph(char32_t codePoint) { return codePoint >= 0x20 || codePoint == U'\t'; }

float FontFace::advance(char32_t codePoint) {
    if (size_ <= 0.f) return 0.f;
    if (codePoint == U'\t') return 4.f * advance(U' ');
    // Rounded as in setSize(), so the cache follows the size FreeType really uses: 'A' at 12
    // points has the key (768 << 32) | 65.
    uint64_t key = (uint64_t(std::lround(size_ * k26_6)) << 32) | codePoint;
    auto it = advances_.find(key);
    if (it != advances_.end()) return it->second;
    float value = 0.f;
    if (FT_Load_Glyph(face_, glyphIndex(codePoint), kLoadFlags) == 0) value = float(face_->glyph->advance.x) / k26_6;
    // A glyph that fails to load is stored as 0 and not tried again at this size.
    advances_.emplace(key, value);
    return value;
}

bool FontFace::hasKerning() const { return FT_HAS_KERNING(face_); }

float FontFace::kerning(char32_t left, char32_t right) {
    if (size_ <= 0.f || !FT_HAS_KERNING(face_)) return 0.f;
    FT_Vector delta{};
    if (FT_Get_Kerning(face_, glyphIndex(left), glyphIndex(right), FT_KERNING_DEFAULT, &delta) != 0) return 0.f;
    return float(delta.x) / k26_6;
}

// Rendering goes into the face's single glyph slot, which the next load overwrites, so the pixels
// are copied out. A glyph without ink, such as a space, succeeds with empty coverage.
bool FontFace::rasterize(char32_t codePoint, GlyphBitmap& out) {
    out = GlyphBitmap();
    if (size_ <= 0.f) return false;
    if (FT_Load_Glyph(face_, glyphIndex(codePoint), kLoadFlags | FT_LOAD_RENDER) != 0) return false;
    FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    out.width = int(bm.width);
    out.rows = int(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.coverage.assign(size_t(out.width) * size_t(out.rows), 0);
    for (int y = 0; y < out.rows; ++y) {
        // Source rows are pitch bytes apart, which can differ from the width, so each row is
        // copied separately into the tightly packed coverage.
        const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
        uint8_t* dst = out.coverage.data() + size_t(y) * size_t(out.width);
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(dst, row, size_t(out.width));
        } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            // One bit per pixel, highest bit first: x = 10 tests row[1] against 0x20.
            for (int x = 0; x < out.width; ++x) dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else {
            return false;
        }
    }
    return true;
}

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        log("FontLibrary: FreeType failed to start");
        lib = nullptr;
    }
    library_ = lib;
}

FontLibrary::~FontLibrary() {
    // The faces must close while the library still exists; FT_Done_FreeType would free them itself
    // and leave each FontFace with a dangling pointer.
    faces_.clear();
    if (library_) FT_Done_FreeType(library_);
}

FontFace* FontLibrary::face(const std::string& path) {
    auto it = faces_.find(path);
    if (it != faces_.end()) return it->second.get();
    // A path that failed is not tried again until clear(), which also keeps its log line to one.
    if (!library_ || path.empty() || failed_.count(path)) return nullptr;
    FT_Face face = nullptr;
    // Fonts in the asset source (the APK's assets) are opened from memory, others by their path.
    std::unique_ptr<std::string> bytes;
    FileUtils& files = FileUtils::instance();
    const bool inAssetSource = files.isInAssetSource(path);
    if (inAssetSource) {
        bytes = std::make_unique<std::string>();
        // An unreadable file is handed over as zero bytes, so it ends in the same error branch as
        // a damaged font.
        if (files.readFile(path, *bytes) != FileUtils::ReadResult::kRead) bytes->clear();
    }
    const FT_Error error =
        inAssetSource ? FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes->data()),
                                           static_cast<FT_Long>(bytes->size()), 0, &face)
                      : FT_New_Face(library_, path.c_str(), 0, &face);
    if (error != 0) {
        failed_[path] = true;
        log("FontLibrary: cannot open font %s", path.c_str());
        return nullptr;
    }
    // glyphIndex() passes Unicode code points, which FreeType looks up in the selected character
    // map.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // Moving the unique_ptr leaves the string itself in place, so the address given to FreeType
    // stays valid.
    auto* raw = new FontFace(face, path, std::move(bytes));
    faces_[path].reset(raw);
    return raw;
}

void FontLibrary::clear() {
    faces_.clear();
    failed_.clear();
}

}  // namespace eng
