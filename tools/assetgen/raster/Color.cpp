/*
 * Converts colour text into an Rgba value. parseColor picks the syntax from the first characters:
 * '#' goes to the hex reader, "hsv" to the HSV reader, and the rest is looked up in a table of
 * names. Each reader must accept the whole text, and the output is written only on success, so a
 * caller's default survives a bad value.
 */
#include "raster/Color.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ag {
namespace {

struct Named {
    const char* name;
    Rgba color;
};

constexpr Named kNames[] = {
    {"none", {0, 0, 0, 0}},         {"transparent", {0, 0, 0, 0}}, {"white", {255, 255, 255, 255}},
    {"black", {0, 0, 0, 255}},      {"red", {220, 50, 47, 255}},   {"green", {60, 170, 70, 255}},
    {"blue", {40, 110, 220, 255}},  {"yellow", {250, 210, 50, 255}}, {"orange", {245, 140, 30, 255}},
    {"purple", {140, 70, 190, 255}}, {"pink", {240, 130, 180, 255}}, {"cyan", {40, 200, 220, 255}},
    {"brown", {140, 90, 50, 255}},  {"grey", {128, 128, 128, 255}}, {"gray", {128, 128, 128, 255}},
    {"gold", {255, 200, 40, 255}},
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Expects the leading '#' that parseColor has already seen. All digits are checked before any is
// combined, so hexDigit cannot return -1 in the arithmetic below.
bool parseHex(const std::string& t, Rgba& out) {
    std::string h = t.substr(1);
    for (char c : h)
        if (hexDigit(c) < 0) return false;
    auto byteAt = [&](size_t i) { return static_cast<uint8_t>(hexDigit(h[i]) * 16 + hexDigit(h[i + 1])); };
    if (h.size() == 3) {
        // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88, and f becomes 255.
        out = {static_cast<uint8_t>(hexDigit(h[0]) * 17), static_cast<uint8_t>(hexDigit(h[1]) * 17),
               static_cast<uint8_t>(hexDigit(h[2]) * 17), 255};
        return true;
    }
    if (h.size() == 6 || h.size() == 8) {
        out = {byteAt(0), byteAt(2), byteAt(4), h.size() == 8 ? byteAt(6) : uint8_t{255}};
        return true;
    }
    return false;
}

uint8_t toByte(double v) { return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255.0)); }

Rgba fromHsv(double h, double s, double v, double a) {
    // Wraps any hue into 0..360, negative ones too: -30 becomes 330 and 360 becomes 0.
    h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0);
    s /= 100.0;
    v /= 100.0;
    // c is the spread between the strongest and weakest channel, x the middle channel and m the
    // offset added to all three. Hue 30 at full s and v gives c = 1, x = 0.5, m = 0, so (255, 128,
    // 0).
    double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0, 2.0) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h / 60.0)) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
    // Alpha is already on the 0..255 scale, so it is clamped and truncated rather than passed
    // through toByte.
    return {toByte(r + m), toByte(g + m), toByte(b + m), static_cast<uint8_t>(std::fmin(std::fmax(a, 0.0), 255.0))};
}

bool parseHsv(const std::string& t, Rgba& out) {
    bool withAlpha = t.rfind("hsva(", 0) == 0;
    if (!withAlpha && t.rfind("hsv(", 0) != 0) return false;
    if (t.back() != ')') return false;
    // The prefix and closing bracket were both matched above, so the length subtraction cannot
    // wrap below zero.
    std::string inner = t.substr(withAlpha ? 5 : 4, t.size() - (withAlpha ? 6 : 5));
    double v[4] = {0, 0, 0, 255};
    int want = withAlpha ? 4 : 3;
    const char* p = inner.c_str();
    for (int i = 0; i < want; ++i) {
        char* end = nullptr;
        v[i] = std::strtod(p, &end);
        // strtod skips leading blanks, so "hsv(10, 20, 30)" parses, but a blank before a comma or
        // the bracket is rejected.
        if (end == p) return false;
        p = end;
        if (i + 1 < want) {
            if (*p != ',') return false;
            ++p;
        }
    }
    if (*p != '\0') return false;
    out = fromHsv(v[0], v[1], v[2], v[3]);
    return true;
}

}  // namespace

bool parseColor(const std::string& text, Rgba& out) {
    if (text.empty()) return false;
    if (text[0] == '#') return parseHex(text, out);
    if (text.rfind("hsv", 0) == 0) return parseHsv(text, out);
    for (const Named& n : kNames) {
        if (text == n.name) {
            out = n.color;
            return true;
        }
    }
    return false;
}

}  // namespace ag
