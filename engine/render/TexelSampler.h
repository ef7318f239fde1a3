#pragma once
// Reads premultiplied RGBA8888 texels for the software target. Filtering premultiplied colour
// keeps transparent texels from bleeding their colour into the edge of a picture.
//
// Coordinates are in texels, (0, 0) at the top-left corner of the texture; texel (i, j) has its
// centre at (i + 0.5, j + 0.5). Reads outside the texture clamp to the edge.
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/PixelMath.h"
#include "engine/render/PixelVector.h"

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

// Reads the four texels around fixed-point (u, v), weighted by distance in steps of 1/256; the
// bounds a span's reads share are worked out once.
class BilinearReader {
public:
    explicit BilinearReader(const TexelSource& s)
        : texels_(s.texels), width_(s.width), height_(s.height), row_(size_t(s.width) * 4),
          maxU_(Fixed(s.width - 1) << 16), maxV_(Fixed(s.height - 1) << 16) {}

    __attribute__((always_inline)) pixel::Word sample(Fixed u, Fixed v) const {
        u = u < 0 ? 0 : (u > maxU_ ? maxU_ : u);
        v = v < 0 ? 0 : (v > maxV_ ? maxV_ : v);
        const int x0 = int(u >> 16), y0 = int(v >> 16);
        const uint32_t wx = uint32_t(u >> 8) & 0xFF, wy = uint32_t(v >> 8) & 0xFF;
        const int dx = x0 + 1 < width_ ? 4 : 0;
        const uint8_t* p = texels_ + size_t(y0) * row_ + size_t(x0) * 4;
        const uint8_t* q = y0 + 1 < height_ ? p + row_ : p;
        // Left and right texels side by side in 16-bit lanes: first down the column, then across.
        // The pairs are built from whole-word reads (no byte stores into a vector that is then
        // read whole, which stalls).
        using Words2 = uint32_t __attribute__((vector_size(8)));
        using Bytes8 = uint8_t __attribute__((vector_size(8)));
        using Lanes8 = uint16_t __attribute__((vector_size(16)));
        using Lanes4 = uint16_t __attribute__((vector_size(8)));
        using Bytes4 = uint8_t __attribute__((vector_size(4)));
        const Words2 top{pixel::load(p), pixel::load(p + dx)}, bottom{pixel::load(q), pixel::load(q + dx)};
        const Lanes8 column = (__builtin_convertvector((Bytes8)top, Lanes8) * uint16_t(256 - wy) +
                               __builtin_convertvector((Bytes8)bottom, Lanes8) * uint16_t(wy) + 128) >> 8;
        const Lanes4 left = __builtin_shufflevector(column, column, 0, 1, 2, 3);
        const Lanes4 right = __builtin_shufflevector(column, column, 4, 5, 6, 7);
        const Lanes4 mixed = (left * uint16_t(256 - wx) + right * uint16_t(wx) + 128) >> 8;
        using Word1 = uint32_t __attribute__((vector_size(4)));
        return ((Word1)__builtin_convertvector(mixed, Bytes4))[0];
    }

    // Whether all four texels a read at (u, v) mixes lie inside the texture, so nothing clamps.
    // Along a row these positions form one unbroken run (the texture is convex, the row straight).
    bool interior(Fixed u, Fixed v) const { return u >= 0 && u < maxU_ && v >= 0 && v < maxV_; }

    // Four reads along a row from (u, v) in steps of (du, dv), all of them interior: the same
    // values as four sample() calls.
    __attribute__((always_inline)) pixel4::Lanes sampleFourInterior(Fixed u, Fixed v, Fixed du, Fixed dv) const {
#if defined(__SSE2__)
        // Each texel's channel beside the one below it, so one multiply-add of 16-bit pairs
        // mixes a column, and then one more mixes left with right.
        // The four reads' weights side by side: their pairs (256 - w, w) come out of one vector
        // sum each, then every read takes its own lane.
        const __m128i wx = weightPairsOfFour(u, du), wy = weightPairsOfFour(v, dv);
        const __m128i m0 = mixInterior(u, v, lane<0>(wx), lane<0>(wy));
        const __m128i m1 = mixInterior(u + du, v + dv, lane<1>(wx), lane<1>(wy));
        const __m128i m2 = mixInterior(u + 2 * du, v + 2 * dv, lane<2>(wx), lane<2>(wy));
        const __m128i m3 = mixInterior(u + 3 * du, v + 3 * dv, lane<3>(wx), lane<3>(wy));
        pixel4::Lanes out;
        const __m128i lo = _mm_packs_epi32(m0, m1), hi = _mm_packs_epi32(m2, m3);
        std::memcpy(&out.lo, &lo, sizeof lo);
        std::memcpy(&out.hi, &hi, sizeof hi);
        return out;
#else
        const pixel4::Half c0 = columnInterior(u, v), c1 = columnInterior(u + du, v + dv);
        const pixel4::Half c2 = columnInterior(u + 2 * du, v + 2 * dv), c3 = columnInterior(u + 3 * du, v + 3 * dv);
        return {across(c0, c1, weight(u), weight(u + du)), across(c2, c3, weight(u + 2 * du), weight(u + 3 * du))};
#endif
    }

    // Four reads from (u, v) one texel apart along the row, all of them interior: the same values
    // as sample(u + i texels, v). They share their weights, so neighbouring texels are read as
    // whole rows of four.
    __attribute__((always_inline)) pixel4::Lanes sampleFourAlongRow(Fixed u, Fixed v) const {
        const uint8_t* p = texelsAt(u, v);
        const uint16_t wx = weight(u), wy = weight(v);
        const pixel4::Lanes left = column(pixel4::load(p), pixel4::load(p + row_), wy);
        const pixel4::Lanes right = column(pixel4::load(p + 4), pixel4::load(p + row_ + 4), wy);
        return {mix(left.lo, right.lo, wx), mix(left.hi, right.hi, wx)};
    }

private:
    static pixel4::Half mix(pixel4::Half a, pixel4::Half b, uint16_t w) {
        return (a * uint16_t(256 - w) + b * w + 128) >> 8;
    }
    static pixel4::Lanes column(pixel4::Bytes top, pixel4::Bytes bottom, uint16_t wy) {
        const pixel4::Lanes t = pixel4::widen(top), b = pixel4::widen(bottom);
        return {mix(t.lo, b.lo, wy), mix(t.hi, b.hi, wy)};
    }

    static uint16_t weight(Fixed f) { return uint16_t((f >> 8) & 0xFF); }

    const uint8_t* texelsAt(Fixed u, Fixed v) const { return texels_ + size_t(v >> 16) * row_ + size_t(u >> 16) * 4; }

#if defined(__SSE2__)
    // (256 - w, w) in every pair of 16-bit lanes: the weights of a multiply-add of neighbours.
    static __m128i weightPairsOfFour(Fixed f, Fixed step) {
        // Only the weight bits matter, and they survive the cut to 32 bits.
        const uint32_t f0 = uint32_t(f), s = uint32_t(step);
        const __m128i pos = _mm_set_epi32(int(f0 + 3 * s), int(f0 + 2 * s), int(f0 + s), int(f0));
        const __m128i w = _mm_and_si128(_mm_srli_epi32(pos, 8), _mm_set1_epi32(0xFF));
        return _mm_or_si128(_mm_sub_epi32(_mm_set1_epi32(256), w), _mm_slli_epi32(w, 16));
    }
    template <int I>
    static __m128i lane(__m128i v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(I, I, I, I)); }

    // One interior read: the pixel's four channels in 32-bit lanes.
    __attribute__((always_inline)) __m128i mixInterior(Fixed u, Fixed v, __m128i wx, __m128i wy) const {
        const uint8_t* p = texelsAt(u, v);
        const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi32(128);
        // top-left, top-right; bottom-left, bottom-right
        const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        const __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + row_));
        const __m128i pairs = _mm_unpacklo_epi8(top, bottom);  // each channel above its neighbour below
        const __m128i left = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), wy), half), 8);
        const __m128i right = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), wy), half), 8);
        const __m128i columns = _mm_packs_epi32(left, right);  // left channels, then right ones
        const __m128i across = _mm_unpacklo_epi16(columns, _mm_srli_si128(columns, 8));
        return _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(across, wx), half), 8);
    }
#else
    // The left and right texels of an interior read, each already mixed down its column.
    __attribute__((always_inline)) pixel4::Half columnInterior(Fixed u, Fixed v) const {
        using Words2 = uint32_t __attribute__((vector_size(8)));
        using Bytes8 = uint8_t __attribute__((vector_size(8)));
        const uint8_t* p = texelsAt(u, v);
        const uint16_t wy = weight(v);
        const Words2 top{pixel::load(p), pixel::load(p + 4)}, bottom{pixel::load(p + row_), pixel::load(p + row_ + 4)};
        return (__builtin_convertvector((Bytes8)top, pixel4::Half) * uint16_t(256 - wy) +
                __builtin_convertvector((Bytes8)bottom, pixel4::Half) * wy + 128) >> 8;
    }

    // Two reads' columns mixed across: the two pixels side by side.
    __attribute__((always_inline)) static pixel4::Half across(pixel4::Half a, pixel4::Half b, uint16_t wxA, uint16_t wxB) {
        const pixel4::Half left = __builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11);
        const pixel4::Half right = __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15);
        const pixel4::Half wx{wxA, wxA, wxA, wxA, wxB, wxB, wxB, wxB};
        return (left * (256 - wx) + right * wx + 128) >> 8;
    }
#endif

    const uint8_t* texels_;
    int width_, height_;
    size_t row_;
    Fixed maxU_, maxV_;
};

}  // namespace eng
