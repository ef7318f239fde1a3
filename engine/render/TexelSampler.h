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

// Reads the four texels around fixed-point (u, v), each weighed by the area it shares with the
// read's square, in steps of 1/128 of a texel: per channel
//   (tl * (128 - wx)(128 - wy) + tr * wx (128 - wy) + bl * (128 - wx) wy + br * wx wy + 2^13) >> 14.
// The four weights fit 16-bit lanes and sum to 2^14, so SSE2 and NEON mix a pixel with two
// multiply-adds of 16-bit pairs and no rounding between the rows. The bounds a span's reads share
// are worked out once.
class BilinearReader {
public:
    explicit BilinearReader(const TexelSource& s)
        : texels_(s.texels), width_(s.width), height_(s.height), row_(size_t(s.width) * 4),
          maxU_(Fixed(s.width - 1) << 16), maxV_(Fixed(s.height - 1) << 16) {}

    __attribute__((always_inline)) pixel::Word sample(Fixed u, Fixed v) const {
        u = u < 0 ? 0 : (u > maxU_ ? maxU_ : u);
        v = v < 0 ? 0 : (v > maxV_ ? maxV_ : v);
        const int x0 = int(u >> 16), y0 = int(v >> 16);
        const int dx = x0 + 1 < width_ ? 4 : 0;
        const uint8_t* p = texels_ + size_t(y0) * row_ + size_t(x0) * 4;
        const uint8_t* q = y0 + 1 < height_ ? p + row_ : p;
        return mix(pixel::load(p), pixel::load(p + dx), pixel::load(q), pixel::load(q + dx), weight(u), weight(v));
    }

    // Whether all four texels a read at (u, v) mixes lie inside the texture, so nothing clamps.
    // Along a row these positions form one unbroken run (the texture is convex, the row straight).
    bool interior(Fixed u, Fixed v) const { return u >= 0 && u < maxU_ && v >= 0 && v < maxV_; }

    // Four reads along a row from (u, v) in steps of (du, dv), all of them interior: the same
    // values as four sample() calls.
    __attribute__((always_inline)) pixel4::Lanes sampleFourInterior(Fixed u, Fixed v, Fixed du, Fixed dv) const {
#if defined(__SSE2__)
        // The reads' weights side by side, worked out at once; then each read takes its lane.
        const uint32_t u0 = uint32_t(u), su = uint32_t(du), v0 = uint32_t(v), sv = uint32_t(dv);
        const __m128i wx = weightsOfFour(_mm_set_epi32(int(u0 + 3 * su), int(u0 + 2 * su), int(u0 + su), int(u0)));
        const __m128i wy = weightsOfFour(_mm_set_epi32(int(v0 + 3 * sv), int(v0 + 2 * sv), int(v0 + sv), int(v0)));
        const __m128i ix = _mm_sub_epi32(_mm_set1_epi32(128), wx), iy = _mm_sub_epi32(_mm_set1_epi32(128), wy);
        // (top-left, top-right) and (bottom-left, bottom-right) weight pairs; the factors are
        // below 2^8, so 16-bit multiplies give the whole products.
        const __m128i top = _mm_or_si128(_mm_mullo_epi16(ix, iy), _mm_slli_epi32(_mm_mullo_epi16(wx, iy), 16));
        const __m128i bottom = _mm_or_si128(_mm_mullo_epi16(ix, wy), _mm_slli_epi32(_mm_mullo_epi16(wx, wy), 16));
        const __m128i m0 = mixPair(texelsAt(u, v), lane<0>(top), lane<0>(bottom));
        const __m128i m1 = mixPair(texelsAt(u + du, v + dv), lane<1>(top), lane<1>(bottom));
        const __m128i m2 = mixPair(texelsAt(u + 2 * du, v + 2 * dv), lane<2>(top), lane<2>(bottom));
        const __m128i m3 = mixPair(texelsAt(u + 3 * du, v + 3 * dv), lane<3>(top), lane<3>(bottom));
        return lanesOf(m0, m1, m2, m3);
#else
        return {pairOf(interiorRead(u, v), interiorRead(u + du, v + dv)),
                pairOf(interiorRead(u + 2 * du, v + 2 * dv), interiorRead(u + 3 * du, v + 3 * dv))};
#endif
    }

    // The weights every read of a row one texel a step shares: those of its first read (u, v).
    struct RowWeights {
        uint32_t wx, wy;
#if defined(__SSE2__)
        __m128i top, bottom;  // the (top-left, top-right) and (bottom-left, bottom-right) pairs
#endif
    };
    RowWeights rowWeights(Fixed u, Fixed v) const {
        RowWeights w;
        w.wx = weight(u), w.wy = weight(v);
#if defined(__SSE2__)
        w.top = _mm_set1_epi32(int((128 - w.wx) * (128 - w.wy) | (w.wx * (128 - w.wy)) << 16));
        w.bottom = _mm_set1_epi32(int((128 - w.wx) * w.wy | (w.wx * w.wy) << 16));
#endif
        return w;
    }

    // The top-left texel of the four a read at (u, v) mixes.
    const uint8_t* texelsAt(Fixed u, Fixed v) const { return texels_ + size_t(v >> 16) * row_ + size_t(u >> 16) * 4; }

    // Four reads from (u, v) one texel apart along the row, all of them interior: the same values
    // as sample(u + i texels, v). They share their weights, so the texels are read four at a time.
    __attribute__((always_inline)) pixel4::Lanes sampleFourAlongRow(Fixed u, Fixed v) const {
        return sampleFourAlongRow(texelsAt(u, v), rowWeights(u, v));
    }

    // The same from the texels at `p` (texelsAt of the first read) with the row's weights, which a
    // span works out once.
    __attribute__((always_inline)) pixel4::Lanes sampleFourAlongRow(const uint8_t* p, const RowWeights& w) const {
#if defined(__SSE2__)
        const __m128i top = w.top, bottom = w.bottom;
        const __m128i zero = _mm_setzero_si128();
        auto load = [](const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
        // Each texel's channels beside those of the texel to its right.
        const __m128i t0 = load(p), t1 = load(p + 4), b0 = load(p + row_), b1 = load(p + row_ + 4);
        const __m128i tl = _mm_unpacklo_epi8(t0, t1), th = _mm_unpackhi_epi8(t0, t1);
        const __m128i bl = _mm_unpacklo_epi8(b0, b1), bh = _mm_unpackhi_epi8(b0, b1);
        auto mixed = [&](__m128i t, __m128i b) {
            return finish(_mm_add_epi32(_mm_madd_epi16(t, top), _mm_madd_epi16(b, bottom)));
        };
        return lanesOf(mixed(_mm_unpacklo_epi8(tl, zero), _mm_unpacklo_epi8(bl, zero)),
                       mixed(_mm_unpackhi_epi8(tl, zero), _mm_unpackhi_epi8(bl, zero)),
                       mixed(_mm_unpacklo_epi8(th, zero), _mm_unpacklo_epi8(bh, zero)),
                       mixed(_mm_unpackhi_epi8(th, zero), _mm_unpackhi_epi8(bh, zero)));
#else
        pixel::Word out[4];
        for (int i = 0; i < 4; ++i) {
            const uint8_t* t = p + 4 * i;
            out[i] = mix(pixel::load(t), pixel::load(t + 4), pixel::load(t + row_), pixel::load(t + row_ + 4), w.wx, w.wy);
        }
        return {pairOf(out[0], out[1]), pairOf(out[2], out[3])};
#endif
    }

private:
    // The fraction of a texel in steps of 1/128.
    static uint32_t weight(Fixed f) { return uint32_t(f >> 9) & 0x7F; }

    // The four texels mixed channel by channel.
    static pixel::Word mix(pixel::Word tl, pixel::Word tr, pixel::Word bl, pixel::Word br, uint32_t wx, uint32_t wy) {
        using Quad32 = uint32_t __attribute__((vector_size(16)));
        using Bytes4 = uint8_t __attribute__((vector_size(4)));
        auto channels = [](pixel::Word w) { return __builtin_convertvector((Bytes4)w, Quad32); };
        const Quad32 sum = channels(tl) * ((128 - wx) * (128 - wy)) + channels(tr) * (wx * (128 - wy)) +
                           channels(bl) * ((128 - wx) * wy) + channels(br) * (wx * wy) + (1u << 13);
        using Word1 = uint32_t __attribute__((vector_size(4)));
        return ((Word1)__builtin_convertvector(sum >> 14, Bytes4))[0];
    }

#if defined(__SSE2__)
    // The weight of each of four fixed-point positions, one a 32-bit lane.
    static __m128i weightsOfFour(__m128i positions) { return _mm_and_si128(_mm_srli_epi32(positions, 9), _mm_set1_epi32(0x7F)); }

    template <int I>
    static __m128i lane(__m128i v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(I, I, I, I)); }

    // Rounded to 8 bits from the 2^14 scale.
    static __m128i finish(__m128i sums) { return _mm_srli_epi32(_mm_add_epi32(sums, _mm_set1_epi32(1 << 13)), 14); }

    // One interior read: the top texels' channels interleaved left with right, weighed by the top
    // pair, plus the same for the bottom row; the pixel's four channels in 32-bit lanes.
    __attribute__((always_inline)) __m128i mixPair(const uint8_t* p, __m128i topWeights, __m128i bottomWeights) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        const __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + row_));
        const __m128i t = _mm_unpacklo_epi8(_mm_unpacklo_epi8(top, _mm_srli_si128(top, 4)), zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_unpacklo_epi8(bottom, _mm_srli_si128(bottom, 4)), zero);
        return finish(_mm_add_epi32(_mm_madd_epi16(t, topWeights), _mm_madd_epi16(b, bottomWeights)));
    }

    // Four pixels of 32-bit channels as 16-bit lanes (every value is below 256).
    static pixel4::Lanes lanesOf(__m128i p0, __m128i p1, __m128i p2, __m128i p3) {
        const __m128i lo = _mm_packs_epi32(p0, p1), hi = _mm_packs_epi32(p2, p3);
        pixel4::Lanes out;
        std::memcpy(&out.lo, &lo, sizeof lo);
        std::memcpy(&out.hi, &hi, sizeof hi);
        return out;
    }
#else
    pixel::Word interiorRead(Fixed u, Fixed v) const {
        const uint8_t* p = texelsAt(u, v);
        return mix(pixel::load(p), pixel::load(p + 4), pixel::load(p + row_), pixel::load(p + row_ + 4), weight(u), weight(v));
    }
    static pixel4::Half pairOf(pixel::Word a, pixel::Word b) {
        using Words2 = uint32_t __attribute__((vector_size(8)));
        using Bytes8 = uint8_t __attribute__((vector_size(8)));
        return __builtin_convertvector((Bytes8)(Words2{a, b}), pixel4::Half);
    }
#endif

    const uint8_t* texels_;
    int width_, height_;
    size_t row_;
    Fixed maxU_, maxV_;
};

}  // namespace eng
