// Bitmap font descriptions (".fnt", text form).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/text/BMFontData.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::BMFontData font;
    std::string error;
    if (!eng::parseBMFont(std::string(reinterpret_cast<const char*>(data), size), font, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(font.lineHeight > 0.f && !font.pageFiles.empty());
    for (const auto& [code, glyph] : font.glyphs) {
        // A glyph must name a page that has a file, so a font with a dangling page number has to
        // be rejected by the parser.
        FUZZ_CHECK(font.pageFiles.count(glyph.page) == 1);
        // Zero sizes pass; a negative or NaN size fails, as NaN >= 0 is false.
        FUZZ_CHECK(glyph.rect.size.width >= 0.f && glyph.rect.size.height >= 0.f);
    }
    return 0;
}
