/*
 * Draws each distinct character of a font entry into its own cell, packs the cells onto one page
 * and describes them in BMFont text. Padding, spacing and cell height are worked out once from the
 * font size, so all glyphs share one baseline. The glyph list, the packer's input and its places
 * run in the same order, and the final loop relies on that to paste an image and write its line
 * together. An unsupported character or a page that overflows ends the build with an error.
 */
#include "build/FontBuilder.h"

#include <algorithm>
#include <cmath>

#include "pack/ShelfPacker.h"
#include "raster/StrokeFont.h"

namespace ag {
namespace {

struct Glyph {
    char c;
    Image image;
    int xoffset, yoffset, xadvance;
};

// Cuts at the first dot, not the last: "fonts/num.big.fnt" gives "num".
std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    return file.substr(0, file.find('.'));
}

std::string fileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

BuiltFont buildFont(const FontEntry& f) {
    BuiltFont out;
    const float unit = f.size / 10.f;             // the stroke grid is 10 units tall
    const float stroke = std::max(1.f, f.size * f.weight);
    const float ink = stroke / 2.f + f.line;      // how far ink reaches past a stroke's centre line
    const int pad = static_cast<int>(std::ceil(ink)) + 1;
    const int spacing = std::max(1, static_cast<int>(std::lround(f.size * 0.12f)));
    const int cellHeight = static_cast<int>(std::ceil(f.size * 1.15f)) + 2 * pad;  // room for ',' below
    std::vector<Glyph> glyphs;
    std::string seen;
    for (char c : f.chars) {
        // A repeated character would otherwise produce two lines with the same id.
        if (seen.find(c) != std::string::npos) continue;
        seen += c;
        StrokeGlyph g;
        if (!strokeGlyph(c, g)) {
            out.error = std::string("the built-in stroke font has no '") + c + "' (it has \"" +
                        strokeFontCharacters() + "\")";
            return out;
        }
        int cellWidth = static_cast<int>(std::ceil(g.width * unit)) + 2 * pad;
        Image img(cellWidth, cellHeight);
        auto toPixels = [&](Point p) { return Point{pad + p.x * unit, pad + p.y * unit}; };
        // Outline first, the glyph colour on top.
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 0 && (f.line <= 0.f || f.outline.a == 0)) continue;
            float width = pass == 0 ? stroke + 2 * f.line : stroke;
            Rgba color = pass == 0 ? f.outline : f.color;
            for (const auto& s : g.strokes) {
                // A stroke of one point is a dot. The segment loop below does not run for it, so
                // it is drawn here with zero length and slightly wider.
                if (s.size() == 1) drawStroke(img, toPixels(s[0]), toPixels(s[0]), width * 1.15f, color);
                for (size_t i = 1; i < s.size(); ++i) drawStroke(img, toPixels(s[i - 1]), toPixels(s[i]), width, color);
            }
        }
        // Continuing the example with a glyph 5 units wide: spacing is 5, so the advance is 20 + 8
        // + 5 = 33. The xoffset is 7 - 5 = 2, which takes the cell's clear padding back out; the
        // ink then spans 3 to 31 and the spacing is split between both sides.
        int advance = static_cast<int>(std::lround(g.width * unit + 2 * ink)) + spacing;
        int xoffset = static_cast<int>(std::lround(spacing / 2.f + ink)) - pad;
        glyphs.push_back({c, std::move(img), xoffset, 0, advance});
    }
    std::vector<PixelRect> sizes;
    for (const Glyph& g : glyphs) sizes.push_back({0, 0, g.image.width(), g.image.height()});
    PackResult packed = packShelves(sizes, 1);
    if (!packed.ok) {
        out.error = "the glyphs do not fit on one page";
        return out;
    }
    out.page = Image(packed.width, packed.height);
    // The bottom of the 10-unit grid lies at 10 * unit = size below the padding, so this is the
    // baseline within a cell.
    int base = pad + f.size;
    int lineHeight = cellHeight + 2;
    std::string t;
    t += "info face=\"" + baseName(f.path) + "\" size=" + std::to_string(f.size) +
         " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline=" +
         std::to_string(static_cast<int>(std::lround(f.line))) + "\n";
    t += "common lineHeight=" + std::to_string(lineHeight) + " base=" + std::to_string(base) +
         " scaleW=" + std::to_string(packed.width) + " scaleH=" + std::to_string(packed.height) +
         " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    t += "page id=0 file=\"" + fileName(f.pagePath()) + "\"\n";
    t += "chars count=" + std::to_string(glyphs.size()) + "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        const PixelRect& p = packed.places[i];
        out.page.paste(g.image, p.x, p.y);
        // The cast keeps the id from going negative where char is signed.
        t += "char id=" + std::to_string(static_cast<unsigned char>(g.c)) + " x=" + std::to_string(p.x) +
             " y=" + std::to_string(p.y) + " width=" + std::to_string(p.w) + " height=" + std::to_string(p.h) +
             " xoffset=" + std::to_string(g.xoffset) + " yoffset=" + std::to_string(g.yoffset) +
             " xadvance=" + std::to_string(g.xadvance) + " page=0 chnl=15\n";
    }
    out.fnt = t;
    out.ok = true;
    return out;
}

}  // namespace ag
