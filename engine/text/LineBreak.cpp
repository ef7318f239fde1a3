#include "engine/text/LineBreak.h"

#include "engine/text/Utf8.h"

namespace eng {

namespace {

// The code point starting at byte `at` (a character boundary) and its length; 0 at the end.
char32_t decodeAt(const std::string& text, size_t at, size_t* length) {
    *length = 0;
    if (at >= text.size()) return 0;
    size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    *length = end - at;
    const std::u32string cp = utf8ToCodePoints(text.substr(at, end - at));
    return cp.empty() ? 0xFFFD : cp[0];
}

// The start of the character that ends at byte `at`.
size_t previousStart(const std::string& text, size_t at) {
    if (at == 0) return 0;
    size_t start = at - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    return start;
}

// Punctuation that must not begin a line, and that must not end one.
bool closesAWord(char32_t cp) {
    switch (cp) {
        case U'，': case U'。': case U'、': case U'！': case U'？': case U'：': case U'；': case U'）':
        case U'」': case U'』': case U'》': case U'〉': case U'】': case U'…': case U'.': case U',':
        case U'!': case U'?': case U':': case U';': case U')':
            return true;
        default: return false;
    }
}

bool opensAWord(char32_t cp) {
    switch (cp) {
        case U'（': case U'「': case U'『': case U'《': case U'〈': case U'【': case U'(':
            return true;
        default: return false;
    }
}

}  // namespace

bool isBreakingSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }

bool isIdeographic(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) ||   // radicals, CJK punctuation, kana, ideographs
           (cp >= 0xAC00 && cp <= 0xD7AF) ||   // Hangul syllables
           (cp >= 0xF900 && cp <= 0xFAFF) ||   // compatibility ideographs
           (cp >= 0xFF00 && cp <= 0xFFEF) ||   // full-width forms
           (cp >= 0x20000 && cp <= 0x3FFFF);   // supplementary ideographs
}

bool canBreakBetween(char32_t before, char32_t after) {
    if (isBreakingSpace(after)) return false;  // spaces stay on the line they follow
    if (isBreakingSpace(before)) return true;
    if (closesAWord(after) || opensAWord(before)) return false;
    return isIdeographic(before) || isIdeographic(after);
}

LineCut cutAtWord(const std::string& text, size_t fits) {
    size_t cut = utf8CutPoint(text, fits);
    auto trimmed = [&](size_t end) {
        size_t length = 0;
        while (end > 0) {
            const size_t start = previousStart(text, end);
            if (!isBreakingSpace(decodeAt(text, start, &length))) break;
            end = start;
        }
        return end;
    };
    auto skipped = [&](size_t next) {
        size_t length = 0;
        while (next < text.size() && isBreakingSpace(decodeAt(text, next, &length))) next += length;
        return next;
    };
    size_t length = 0;
    if (cut >= text.size()) return {trimmed(text.size()), text.size()};
    if (cut == 0) return {0, skipped(0)};
    // Walk back from the cut to the last place a line may end.
    for (size_t at = cut; at > 0;) {
        const size_t start = previousStart(text, at);
        const char32_t after = decodeAt(text, at, &length);
        const char32_t before = decodeAt(text, start, &length);
        if (canBreakBetween(before, after) || isBreakingSpace(after)) {
            const size_t end = trimmed(at);
            if (end > 0) return {end, skipped(at)};
        }
        at = start;
    }
    return {cut, cut};  // one word wider than the line
}

}  // namespace eng
