#pragma once
// Reads premultiplied RGBA8888 texels for the software target. Filtering premultiplied colour
// keeps transparent texels from bleeding their colour into the edge of a picture.
//
// Coordinates are in texels, (0, 0) at the top-left corner of the texture; texel (i, j) has its
// centre at (i + 0.5, j + 0.5). Reads outside the texture clamp to the edge.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/render/PixelMath.h"

namespace eng {

struct TexelSource {
    const uint8_t* texels = nullptr;  // width * height * 4 bytes, top row first
    int width = 0;
    int height = 0;
};

inline pixel::Word readTexel(const TexelSource& s, int x, int y) {
    return pixel::load(s.texels + (size_t(y) * size_t(s.width) + size_t(x)) * 4);
}

// `v` kept within [lo, hi]; NaN gives lo, so a degenerate mapping still reads a real texel.
inline float clampf(float v, float lo, float hi) { return v > lo ? (v < hi ? v : hi) : lo; }

// The texel whose square contains (u, v).
inline pixel::Word sampleNearest(const TexelSource& s, float u, float v) {
    const int x = int(clampf(u, 0.f, float(s.width) - 0.5f));
    const int y = int(clampf(v, 0.f, float(s.height) - 0.5f));
    return readTexel(s, x, y);
}

// Texel coordinates in 16.16 fixed point, measured from the centre of texel (0, 0), so the whole
// part names the top-left texel of the four a bilinear read mixes and the fraction weighs them.
// 64 bits: stepping along a row cannot overflow whatever the quad's mapping.
using Fixed = int64_t;
constexpr float kFixedOne = 65536.f;

// `v` texels (from the texture's corner) as Fixed, kept within a range that cannot overflow.
inline Fixed toFixed(float v) { return Fixed(clampf((v - 0.5f) * kFixedOne, -1e12f, 1e12f)); }
inline Fixed toFixedStep(float v) { return Fixed(clampf(v * kFixedOne, -1e12f, 1e12f)); }

// The four texels around fixed-point (u, v), weighted by distance in steps of 1/256.
inline pixel::Word sampleBilinear(const TexelSource& s, Fixed u, Fixed v) {
    const Fixed maxU = Fixed(s.width - 1) << 16, maxV = Fixed(s.height - 1) << 16;
    u = u < 0 ? 0 : (u > maxU ? maxU : u);
    v = v < 0 ? 0 : (v > maxV ? maxV : v);
    const int x0 = int(u >> 16), y0 = int(v >> 16);
    const uint32_t wx = uint32_t(u >> 8) & 0xFF, wy = uint32_t(v >> 8) & 0xFF;
    const int dx = x0 + 1 < s.width ? 4 : 0;
    const size_t row = size_t(s.width) * 4;
    const uint8_t* p = s.texels + (size_t(y0) * size_t(s.width) + size_t(x0)) * 4;
    const uint8_t* q = y0 + 1 < s.height ? p + row : p;
    // Left and right texels side by side in 16-bit lanes: first down the column, then across.
    using Bytes8 = uint8_t __attribute__((vector_size(8)));
    using Lanes8 = uint16_t __attribute__((vector_size(16)));
    using Lanes4 = uint16_t __attribute__((vector_size(8)));
    using Bytes4 = uint8_t __attribute__((vector_size(4)));
    Bytes8 top, bottom;
    std::memcpy(&top, p, 4);
    std::memcpy(reinterpret_cast<uint8_t*>(&top) + 4, p + dx, 4);
    std::memcpy(&bottom, q, 4);
    std::memcpy(reinterpret_cast<uint8_t*>(&bottom) + 4, q + dx, 4);
    const Lanes8 column = (__builtin_convertvector(top, Lanes8) * uint16_t(256 - wy) +
                           __builtin_convertvector(bottom, Lanes8) * uint16_t(wy) + 128) >> 8;
    const Lanes4 left = __builtin_shufflevector(column, column, 0, 1, 2, 3);
    const Lanes4 right = __builtin_shufflevector(column, column, 4, 5, 6, 7);
    const Lanes4 mixed = (left * uint16_t(256 - wx) + right * uint16_t(wx) + 128) >> 8;
    const Bytes4 out = __builtin_convertvector(mixed, Bytes4);
    pixel::Word w;
    std::memcpy(&w, &out, 4);
    return w;
}

}  // namespace eng
