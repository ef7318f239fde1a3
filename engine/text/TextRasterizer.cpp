/*
 * Paints a finished layout into a pixel buffer and hands that buffer to a new texture. Vertical
 * alignment is worked out once for the whole block, horizontal alignment from the width of each
 * glyph's line, and pixels outside the box are clipped.
 */
#include "engine/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>

namespace eng {

Texture* rasterizeText(FontFace& face, const TextLayout& layout, Size box, TextHAlignment hAlign,
                       TextVAlignment vAlign) {
    int width = int(std::ceil(box.width));
    int height = int(std::ceil(box.height));
    if (width <= 0 || height <= 0) return nullptr;

    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;

    const float lineHeight = face.lineHeight();
    const float ascender = face.ascender();
    // Negative when centred or bottom-aligned text is taller than the box: three lines of 20
    // centred in 40 start at -10, and the row check below drops what sticks out.
    const float blockTop = alignedBlockTop(lineHeight * float(layout.lineCount()), box.height, vAlign);
    GlyphBitmap bitmap;
    for (const PlacedGlyph& g : layout.glyphs) {
        if (!face.rasterize(g.codePoint, bitmap) || bitmap.coverage.empty()) continue;
        float lineX = alignedLineX(layout.lineWidths[g.line], box.width, hAlign);
        float baseline = blockTop + lineHeight * float(g.line) + ascender;  // from the top, y down
        int originX = int(std::lround(lineX + g.x)) + bitmap.left;
        // `bitmap.top` counts upwards from the baseline while rows count down, hence the
        // subtraction: baseline 12.4 and top 9 put the first row at 3.
        int originY = int(std::lround(baseline)) - bitmap.top;
        for (int row = 0; row < bitmap.rows; ++row) {
            int y = originY + row;
            if (y < 0 || y >= height) continue;
            for (int col = 0; col < bitmap.width; ++col) {
                int x = originX + col;
                if (x < 0 || x >= width) continue;
                uint8_t c = bitmap.coverage[size_t(row) * size_t(bitmap.width) + size_t(col)];
                uint8_t& alpha = pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3];
                alpha = std::max(alpha, c);  // overlapping glyphs: keep the stronger coverage
            }
        }
    }
    return Texture::createWithRGBA(width, height, std::move(pixels), false);
}

}  // namespace eng
