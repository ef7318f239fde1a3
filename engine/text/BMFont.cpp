/*
 * Turns a font description and its page pictures into a shared BMFont. load() finds the file,
 * parses it, fetches every page through the texture cache and drops glyphs that do not fit their
 * page; the font object is created after all that has succeeded, so no half-loaded font gets out.
 * The nested Metrics answers layout queries from the font's own data, and BMFontCache keeps loaded
 * fonts by name.
 */
#include "engine/text/BMFont.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/textures/TextureCache.h"

namespace eng {

namespace {

// Keeps the trailing slash, so "fonts/a.fnt" gives "fonts/" and a page name can be appended
// directly. A path without a slash gives "".
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Checking the far edges is enough, because the parser has already refused negative positions and
// sizes.
bool liesInside(const Rect& r, const Texture& page) {
    return r.maxX() <= float(page.getPixelsWide()) && r.maxY() <= float(page.getPixelsHigh());
}

}  // namespace

BMFont* BMFont::load(const std::string& fntFile) {
    FileUtils& files = FileUtils::instance();
    std::string full = files.fullPathForFilename(fntFile);
    if (full.empty()) {
        log("BMFont: %s not found", fntFile.c_str());
        return nullptr;
    }
    BMFontData data;
    std::string error;
    if (!parseBMFont(files.getDataFromFile(full), data, error)) {
        log("BMFont: %s is malformed: %s", fntFile.c_str(), error.c_str());
        return nullptr;
    }
    std::map<int, RefPtr<Texture>> pages;
    for (const auto& [id, file] : data.pageFiles) {
        Texture* page = TextureCache::instance().addImage(folderOf(full) + file);
        if (!page) {
            log("BMFont: %s: page picture %s cannot be loaded", fntFile.c_str(), file.c_str());
            return nullptr;
        }
        pages[id] = page;
    }
    size_t dropped = 0;
    for (auto it = data.glyphs.begin(); it != data.glyphs.end();) {
        // The page lookup cannot miss: the parser refuses a glyph on an undeclared page, and the
        // loop above returned if any declared page failed to load.
        if (!liesInside(it->second.rect, *pages[it->second.page])) {
            // erase() returns the next entry, so the iterator advances in the other branch alone.
            it = data.glyphs.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    if (dropped) log("BMFont: %s: %zu glyphs lie outside their page and are left out", fntFile.c_str(), dropped);

    auto* font = new BMFont();
    font->path_ = full;
    font->data_ = std::move(data);
    font->pages_ = std::move(pages);
    font->autorelease();
    return font;
}

const BMFontGlyph* BMFont::findGlyph(char32_t codePoint) const {
    auto it = data_.glyphs.find(codePoint);
    return it == data_.glyphs.end() ? nullptr : &it->second;
}

Texture* BMFont::pageTexture(int page) const {
    auto it = pages_.find(page);
    return it == pages_.end() ? nullptr : it->second.get();
}

float BMFont::Metrics::advance(char32_t cp) {
    const BMFontGlyph* g = font_.findGlyph(cp);
    return g ? g->xAdvance : 0.f;
}

// Pairs are ordered: (A, V) and (V, A) have different keys. A pair the font does not list adds 0.
float BMFont::Metrics::kerning(char32_t left, char32_t right) {
    const auto& k = font_.data_.kernings;
    auto it = k.find(BMFontData::kerningKey(left, right));
    return it == k.end() ? 0.f : it->second;
}

BMFontCache& BMFontCache::instance() {
    static BMFontCache cache;
    return cache;
}

// The key is the name exactly as given, so two spellings of one path load two fonts.
BMFont* BMFontCache::get(const std::string& fntFile) {
    auto it = fonts_.find(fntFile);
    if (it != fonts_.end()) return it->second.get();
    BMFont* font = BMFont::load(fntFile);
    if (font) fonts_[fntFile] = font;
    return font;
}

}  // namespace eng
