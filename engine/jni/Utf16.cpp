/*
 * Converts text between UTF-8 and UTF-16 by way of single code points, and substitutes a
 * replacement character where input is ill-formed, so neither direction reports failure. fromUtf8
 * validates and decodes a byte sequence before appendUtf16 encodes it; toUtf8 joins surrogate
 * pairs before appendUtf8 does the same. The two append helpers check nothing themselves and rely
 * on their callers to pass valid code points.
 */
#include "engine/jni/Utf16.h"

namespace eng::utf16 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // U+1F600 leaves 0xF600 here: the upper ten bits, 0x3D, give 0xD83D and the lower ten,
        // 0x200, give 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC splits into 2, 0x02 and 0x2C, giving the bytes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::u16string fromUtf8(const std::string& text) {
    std::u16string out;
    // Enough for any input, since no UTF-8 sequence yields more units than it has bytes.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        // Lead byte: sequence length, first payload bits and the allowed range of the second
        // byte (which excludes overlong forms, surrogates and values beyond U+10FFFF).
        int length = 0;
        char32_t c = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2, c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, c = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, c = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            // Reached by stray continuation bytes, C0, C1 and F5 upwards; just this one byte is
            // consumed.
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        for (int k = 1; k < length; ++k, ++j) {
            unsigned char t = j < n ? s[j] : 0;
            if (j >= n || t < lo || t > hi) break;
            c = (c << 6) | (t & 0x3F);
            // The narrowed range applies to the second byte alone; later ones may be any
            // continuation byte.
            lo = 0x80, hi = 0xBF;
        }
        if (j - i == static_cast<size_t>(length)) {
            appendUtf16(out, c);
        } else {
            out += static_cast<char16_t>(kReplacement);
        }
        // Resumes at the byte that broke the sequence, as it may start a character: E2 82 41 gives
        // U+FFFD and then "A".
        i = j;
    }
    return out;
}

std::string toUtf8(const char16_t* units, size_t count) {
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            // Skips the low surrogate, which was consumed together with the high one.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace eng::utf16
