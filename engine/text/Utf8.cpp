/*
 * Converts between UTF-8 bytes and code points, dropping what is invalid in either direction.
 * Decoding walks the bytes one sequence at a time and encoding filters code points before writing
 * them; sanitizing is simply one after the other, and the length is that of the decoded text. The
 * cut point is found on the raw bytes without decoding, so it does not check validity.
 */
#include "engine/text/Utf8.h"

namespace eng {

namespace {

bool isValidCodePoint(char32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// Decodes one sequence at `i`; advances `i` past it. Returns false (and skips one byte) when malformed.
bool decodeOne(const std::string& s, size_t& i, char32_t& out) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    size_t extra;
    char32_t cp;
    char32_t minimum;
    if (lead < 0x80) {
        out = lead;
        ++i;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return false;
    }
    // `i + extra` is the index of the sequence's last byte, so a sequence cut off by the end of
    // the text is rejected before any read past it.
    if (i + extra >= s.size()) {
        ++i;
        return false;
    }
    for (size_t k = 1; k <= extra; ++k) {
        unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) {
            // Skipping only the lead byte lets decoding resume at the byte that broke the
            // sequence: E4 41 loses E4 but keeps "A".
            ++i;
            return false;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach.
    if (cp < minimum || !isValidCodePoint(cp)) {
        ++i;
        return false;
    }
    i += extra + 1;
    out = cp;
    return true;
}

// Does not check `cp`; the caller filters invalid values first. U+20AC takes the three-byte branch
// and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::u32string utf8ToCodePoints(const std::string& text) {
    std::u32string out;
    utf8ToCodePoints(text, out);
    return out;
}

void utf8ToCodePoints(const std::string& text, std::u32string& out) {
    out.clear();
    // Each code point takes at least one byte, so this room is always enough.
    out.reserve(text.size());
    size_t i = 0;
    char32_t cp;
    while (i < text.size()) {
        if (decodeOne(text, i, cp)) out += cp;
    }
}

std::string codePointsToUtf8(const std::u32string& codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) {
        if (isValidCodePoint(cp)) appendUtf8(out, cp);
    }
    return out;
}

std::string sanitizeUtf8(const std::string& text) { return codePointsToUtf8(utf8ToCodePoints(text)); }

size_t utf8Length(const std::string& text) { return utf8ToCodePoints(text).size(); }

size_t utf8CutPoint(const std::string& text, size_t bytes) {
    // Also keeps the loop's first read of `text[bytes]` inside the text.
    if (bytes >= text.size()) return text.size();
    // A continuation byte (10xxxxxx) belongs to the character before it.
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
    return bytes;
}

}  // namespace eng
