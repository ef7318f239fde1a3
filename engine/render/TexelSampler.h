#pragma once
// Reads a texture's RGBA8888 texels for the software target, always giving premultiplied
// colour: straight-alpha texels are premultiplied as they are read, before any filtering, so
// transparent texels never bleed their colour into the edge of a picture.
//
// Coordinates are in texels, (0, 0) at the top-left corner of the texture; texel (i, j) has its
// centre at (i + 0.5, j + 0.5). Reads outside the texture clamp to the edge.
#include <cstdint>

#include "engine/render/PixelMath.h"

namespace eng {

struct TexelSource {
    const uint8_t* texels = nullptr;  // width * height * 4 bytes, top row first
    int width = 0;
    int height = 0;
};

struct Rgba {
    uint32_t r, g, b, a;
};

template <bool Straight>
inline Rgba readTexel(const TexelSource& s, int x, int y) {
    const uint8_t* p = s.texels + (size_t(y) * size_t(s.width) + size_t(x)) * 4;
    if (Straight) return {pixel::mul255(p[0], p[3]), pixel::mul255(p[1], p[3]), pixel::mul255(p[2], p[3]), p[3]};
    return {p[0], p[1], p[2], p[3]};
}

inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The texel whose square contains (u, v).
template <bool Straight>
inline Rgba sampleNearest(const TexelSource& s, float u, float v) {
    const int x = int(clampf(u, 0.f, float(s.width) - 0.5f));
    const int y = int(clampf(v, 0.f, float(s.height) - 0.5f));
    return readTexel<Straight>(s, x, y);
}

// The four texels around (u, v), weighted by distance (eight-bit weights).
template <bool Straight>
inline Rgba sampleBilinear(const TexelSource& s, float u, float v) {
    const float fx = clampf(u - 0.5f, 0.f, float(s.width - 1));
    const float fy = clampf(v - 0.5f, 0.f, float(s.height - 1));
    const int x0 = int(fx), y0 = int(fy);
    const int x1 = x0 + 1 < s.width ? x0 + 1 : x0;
    const int y1 = y0 + 1 < s.height ? y0 + 1 : y0;
    const uint32_t wx = uint32_t((fx - float(x0)) * 256.f + 0.5f);
    const uint32_t wy = uint32_t((fy - float(y0)) * 256.f + 0.5f);
    const Rgba t00 = readTexel<Straight>(s, x0, y0), t10 = readTexel<Straight>(s, x1, y0);
    const Rgba t01 = readTexel<Straight>(s, x0, y1), t11 = readTexel<Straight>(s, x1, y1);
    auto mix = [wx, wy](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        const uint32_t top = a * (256 - wx) + b * wx;
        const uint32_t bottom = c * (256 - wx) + d * wx;
        return (top * (256 - wy) + bottom * wy + 32768) >> 16;
    };
    return {mix(t00.r, t10.r, t01.r, t11.r), mix(t00.g, t10.g, t01.g, t11.g), mix(t00.b, t10.b, t01.b, t11.b),
            mix(t00.a, t10.a, t01.a, t11.a)};
}

}  // namespace eng
