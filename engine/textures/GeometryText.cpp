#include "engine/textures/GeometryText.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace eng {

namespace {

bool isSeparator(char c) {
    switch (c) {
        case '{': case '}': case ',': case ' ': case '\t': case '\n': case '\r': return true;
        default: return false;
    }
}

// The numbers between the braces, commas and spaces; false on anything else.
bool readNumbers(std::string_view text, size_t expected, float* out) {
    size_t count = 0;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        char c = text[i];
        if (isSeparator(c)) {
            ++i;
            continue;
        }
        if (count == expected) return false;
        // Whole numbers (most of an atlas) are read here: at most nine digits are exact in a
        // double, so the result is the one from_chars gives.
        size_t j = i + (c == '-' ? 1 : 0);
        int whole = 0;
        const size_t digitsFrom = j;
        while (j < n && j - digitsFrom < 9 && text[j] >= '0' && text[j] <= '9') whole = whole * 10 + (text[j++] - '0');
        if (j > digitsFrom && (j == n || isSeparator(text[j]))) {
            out[count++] = static_cast<float>(c == '-' ? -double(whole) : double(whole));
            i = j;
            continue;
        }
        double value = 0;
        const char* begin = text.data() + i;
        auto [end, ec] = std::from_chars(begin, text.data() + n, value);
        if (ec != std::errc() || !std::isfinite(value) || std::fabs(value) > 1e9) return false;
        out[count++] = static_cast<float>(value);
        i += static_cast<size_t>(end - begin);
    }
    return count == expected;
}

}  // namespace

bool parseVec2Text(std::string_view text, Vec2& out) {
    float v[2];
    if (!readNumbers(text, 2, v)) return false;
    out = Vec2(v[0], v[1]);
    return true;
}

bool parseSizeText(std::string_view text, Size& out) {
    float v[2];
    if (!readNumbers(text, 2, v)) return false;
    out = Size(v[0], v[1]);
    return true;
}

bool parseRectText(std::string_view text, Rect& out) {
    float v[4];
    if (!readNumbers(text, 4, v)) return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

}  // namespace eng
