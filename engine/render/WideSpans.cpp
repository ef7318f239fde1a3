#include "engine/render/WideSpans.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstddef>
#include <cstring>

// Only these functions are built for AVX2: the rest of the program, and every inline function
// from a header, stays built for the base processor, so no AVX2 code runs unless it is chosen.
#define MR_AVX2 __attribute__((target("avx2")))
#define MR_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace eng {
namespace {

// Eight pixels are one 256-bit register of bytes in memory order. Widened to 16 bits a channel
// they are two registers, `lo` holding pixels 0, 1 | 4, 5 and `hi` pixels 2, 3 | 6, 7 (AVX2
// unpacks and packs each 128-bit half on its own); packing `lo` with `hi` restores the order.

MR_AVX2_INLINE __m256i load8(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
MR_AVX2_INLINE void store8(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The quad colour's channels, 16 bits each, for every pixel.
MR_AVX2_INLINE __m256i tintLanes(pixel::Word c) {
    const uint64_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF, a = c >> 24;
    return _mm256_set1_epi64x(static_cast<long long>(r | g << 16 | b << 32 | a << 48));
}

// round(a * k / 255) lane by lane, as pixel::mul255.
MR_AVX2_INLINE __m256i mul255(__m256i a, __m256i k) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, k), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// src + dst * (1 - src.a), capped at 255 a channel, as pixel::over.
MR_AVX2_INLINE __m256i over(__m256i src, __m256i dst) {
    const __m256i alphaOfEach = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,  //
                                                 6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_shuffle_epi8(src, alphaOfEach));
    return _mm256_min_epu16(_mm256_add_epi16(src, mul255(dst, keep)), _mm256_set1_epi16(255));
}

MR_AVX2_INLINE bool allOpaque(__m256i bytes) {
    return _mm256_testc_si256(bytes, _mm256_set1_epi32(int(0xFF000000u)));
}

// Eight filtered pixels in 16-bit lanes over the destination.
template <bool Tinted>
MR_AVX2_INLINE void blendLanes(uint8_t* d, __m256i lo, __m256i hi, __m256i tint) {
    if (Tinted) lo = mul255(lo, tint), hi = mul255(hi, tint);
    const __m256i src = _mm256_packus_epi16(lo, hi);
    if (_mm256_testz_si256(src, src)) return;  // adds nothing
    if (allOpaque(src)) return store8(d, src);
    const __m256i dst = load8(d), zero = _mm256_setzero_si256();
    store8(d, _mm256_packus_epi16(over(lo, _mm256_unpacklo_epi8(dst, zero)), over(hi, _mm256_unpackhi_epi8(dst, zero))));
}

// Those of eight filtered pixels whose lanes `kept` marks over the destination: the others'
// pixels are neither read nor written.
template <bool Tinted>
MR_AVX2_INLINE void blendFirstLanes(uint8_t* d, __m256i lo, __m256i hi, __m256i tint, __m256i kept) {
    if (Tinted) lo = mul255(lo, tint), hi = mul255(hi, tint);
    const __m256i src = _mm256_and_si256(_mm256_packus_epi16(lo, hi), kept);
    if (_mm256_testz_si256(src, src)) return;  // adds nothing
    int* const at = reinterpret_cast<int*>(d);
    const __m256i dst = _mm256_maskload_epi32(at, kept), zero = _mm256_setzero_si256();
    _mm256_maskstore_epi32(at, kept, _mm256_packus_epi16(over(lo, _mm256_unpacklo_epi8(dst, zero)),
                                                         over(hi, _mm256_unpackhi_epi8(dst, zero))));
}

// Eight pixels' bytes in pixel order over the destination.
template <bool Tinted>
MR_AVX2_INLINE void blendBytes(uint8_t* d, __m256i texels, __m256i tint) {
    if (_mm256_testz_si256(texels, texels)) return;  // adds nothing
    if (!Tinted && allOpaque(texels)) return store8(d, texels);
    const __m256i zero = _mm256_setzero_si256();
    __m256i lo = _mm256_unpacklo_epi8(texels, zero), hi = _mm256_unpackhi_epi8(texels, zero);
    if (Tinted) lo = mul255(lo, tint), hi = mul255(hi, tint);
    const __m256i dst = load8(d);
    store8(d, _mm256_packus_epi16(over(lo, _mm256_unpacklo_epi8(dst, zero)), over(hi, _mm256_unpackhi_epi8(dst, zero))));
}

MR_AVX2_INLINE __m256i reversed(__m256i pixels) {
    return _mm256_permutevar8x32_epi32(pixels, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
}

// One read's channels from its top pair (each channel beside its right neighbour's, 16 bits
// apiece) and bottom pair, weighed as BilinearReader weighs them; 32 bits a channel.
MR_AVX2_INLINE __m256i mixRows(__m256i top, __m256i bottom, __m256i topWeights, __m256i bottomWeights) {
    const __m256i sums = _mm256_add_epi32(_mm256_madd_epi16(top, topWeights), _mm256_madd_epi16(bottom, bottomWeights));
    return _mm256_srli_epi32(_mm256_add_epi32(sums, _mm256_set1_epi32(1 << 13)), 14);
}

// Four reads' texel pairs, one 64-bit pair a read, as the pairs of 16-bit channels mixRows takes:
// `first` gets the reads in the pairs' first and third places, `second` the others.
MR_AVX2_INLINE void spreadPairs(__m256i pairs, __m256i& first, __m256i& second) {
    const __m256i zero = _mm256_setzero_si256();
    first = _mm256_unpacklo_epi8(pairs, zero);
    second = _mm256_unpackhi_epi8(pairs, zero);
}

// Eight reads one texel apart along a row from `p`, sharing their weights. False when every
// texel they mix is clear (the reads are all zero).
MR_AVX2_INLINE bool readAlongRow(const uint8_t* p, size_t row, __m256i top, __m256i bottom, __m256i& lo, __m256i& hi) {
    const __m256i t0 = load8(p), t1 = load8(p + 4), b0 = load8(p + row), b1 = load8(p + row + 4);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(t0, t1), _mm256_or_si256(b0, b1));
    if (_mm256_testz_si256(any, any)) return false;
    // Each texel's channels beside those of the texel to its right: reads 0, 1 | 4, 5 and 2, 3 | 6, 7.
    __m256i tA, tB, bA, bB;
    spreadPairs(_mm256_unpacklo_epi8(t0, t1), tA, tB);
    spreadPairs(_mm256_unpacklo_epi8(b0, b1), bA, bB);
    const __m256i m0 = mixRows(tA, bA, top, bottom), m1 = mixRows(tB, bB, top, bottom);  // 0 | 4, 1 | 5
    spreadPairs(_mm256_unpackhi_epi8(t0, t1), tA, tB);
    spreadPairs(_mm256_unpackhi_epi8(b0, b1), bA, bB);
    const __m256i m2 = mixRows(tA, bA, top, bottom), m3 = mixRows(tB, bB, top, bottom);  // 2 | 6, 3 | 7
    lo = _mm256_packs_epi32(m0, m1);
    hi = _mm256_packs_epi32(m2, m3);
    return true;
}

// The (top-left, top-right) weight pair of a read at fraction (wx, wy), and the bottom pair.
inline int topPair(uint32_t wx, uint32_t wy) { return int((128 - wx) * (128 - wy) | (wx * (128 - wy)) << 16); }
inline int bottomPair(uint32_t wx, uint32_t wy) { return int((128 - wx) * wy | (wx * wy) << 16); }
inline uint32_t weightOf(Fixed f) { return uint32_t(f >> 9) & 0x7F; }

template <bool Tinted>
MR_AVX2 int alongRow(uint8_t* d, int pixels, Fixed u, Fixed v, Fixed, Fixed, const TexelSource& s, pixel::Word color) {
    const int groups = pixels / 8;
    const size_t row = size_t(s.width) * 4;
    const uint32_t wx = weightOf(u), wy = weightOf(v);
    const __m256i top = _mm256_set1_epi32(topPair(wx, wy)), bottom = _mm256_set1_epi32(bottomPair(wx, wy));
    const __m256i tint = tintLanes(color);
    const uint8_t* p = s.texels + size_t(v >> 16) * row + size_t(u >> 16) * 4;
    for (int g = 0; g < groups; ++g, p += 32, d += 32) {
        // The next row of pixels reads this texel row's lower neighbour and the one below it:
        // ask for that one now, as a texture's rows are too far apart for the processor to guess.
        _mm_prefetch(reinterpret_cast<const char*>(p + 2 * row), _MM_HINT_T0);
        __m256i lo, hi;
        if (readAlongRow(p, row, top, bottom, lo, hi)) blendLanes<Tinted>(d, lo, hi, tint);
    }
    return groups * 8;
}

// Mirrored: the pixel at `d` reads at u, the next at u - 1 texel, and so on; each group reads
// its eight texels' run left to right and puts the results back in pixel order.
template <bool Tinted>
MR_AVX2 int alongRowMirrored(uint8_t* d, int pixels, Fixed u, Fixed v, Fixed, Fixed, const TexelSource& s,
                             pixel::Word color) {
    const int groups = pixels / 8;
    const size_t row = size_t(s.width) * 4;
    const uint32_t wx = weightOf(u), wy = weightOf(v);
    const __m256i top = _mm256_set1_epi32(topPair(wx, wy)), bottom = _mm256_set1_epi32(bottomPair(wx, wy));
    const __m256i tint = tintLanes(color);
    const uint8_t* p = s.texels + size_t(v >> 16) * row + size_t((u >> 16) - 7) * 4;
    for (int g = 0; g < groups; ++g, p -= 32, d += 32) {
        _mm_prefetch(reinterpret_cast<const char*>(p + 2 * row), _MM_HINT_T0);  // as alongRow does
        __m256i lo, hi;
        if (!readAlongRow(p, row, top, bottom, lo, hi)) continue;
        if (Tinted) lo = mul255(lo, tint), hi = mul255(hi, tint);
        blendBytes<false>(d, reversed(_mm256_packus_epi16(lo, hi)), tint);
    }
    return groups * 8;
}

MR_AVX2_INLINE uint64_t load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The texel pairs two reads mix: the first read's top pair and bottom pair in the low half, the
// second read's in the high half. `a` and `b` are the reads' top-left texels.
MR_AVX2_INLINE __m256i pairsOfTwo(const uint8_t* texels, size_t row, int32_t a, int32_t b) {
    const uint8_t* p = texels + size_t(uint32_t(a)) * 4;
    const uint8_t* q = texels + size_t(uint32_t(b)) * 4;
    const __m128i first = _mm_set_epi64x(static_cast<long long>(load64(p + row)), static_cast<long long>(load64(p)));
    const __m128i second = _mm_set_epi64x(static_cast<long long>(load64(q + row)), static_cast<long long>(load64(q)));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
}

// Two reads' channels from pairsOfTwo, weighed by their weight pairs (one read in each half).
MR_AVX2_INLINE __m256i mixTwo(__m256i pairs, __m256i topWeights, __m256i bottomWeights) {
    const __m256i pairOrder = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15,  //
                                               0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    __m256i top, bottom;
    spreadPairs(_mm256_shuffle_epi8(pairs, pairOrder), top, bottom);
    return mixRows(top, bottom, topWeights, bottomWeights);
}

// Eight reads anywhere in the texture, each its own position and weights. Each read's two texel
// pairs are plain 64-bit loads (quicker than gathers here). The run's last few pixels are one
// more group: its lanes past the run read the first lane's texels and are not written.
template <bool Tinted>
MR_AVX2 int bilinear(uint8_t* d, int pixels, Fixed u, Fixed v, Fixed du, Fixed dv, const TexelSource& s, pixel::Word color) {
    // Interior positions are below 2^31, so 32-bit lanes hold them; their sums wrap as the
    // 64-bit ones would not, but only positions inside the texture are ever used.
    const __m256i order = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const uint32_t su = uint32_t(du), sv = uint32_t(dv);
    __m256i U = _mm256_add_epi32(_mm256_set1_epi32(int(uint32_t(u))), _mm256_mullo_epi32(_mm256_set1_epi32(int(su)), order));
    __m256i V = _mm256_add_epi32(_mm256_set1_epi32(int(uint32_t(v))), _mm256_mullo_epi32(_mm256_set1_epi32(int(sv)), order));
    const __m256i stepU = _mm256_set1_epi32(int(su * 8)), stepV = _mm256_set1_epi32(int(sv * 8));
    const __m256i width = _mm256_set1_epi32(s.width), fraction = _mm256_set1_epi32(0x7F), whole = _mm256_set1_epi32(128);
    const size_t row = size_t(s.width) * 4;
    const __m256i tint = tintLanes(color);
    alignas(32) int32_t at[8];
    for (int left = pixels; left > 0; left -= 8, d += 32, U = _mm256_add_epi32(U, stepU), V = _mm256_add_epi32(V, stepV)) {
        __m256i texel = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(V, 16), width), _mm256_srli_epi32(U, 16));
        const __m256i kept = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), order);  // lanes inside the run
        if (left < 8) texel = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(texel, _mm256_setzero_si256()), texel, kept);
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), texel);
        // Reads 0 | 4, 1 | 5, 2 | 6, 3 | 7: the order the packs below put back.
        const __m256i r04 = pairsOfTwo(s.texels, row, at[0], at[4]), r15 = pairsOfTwo(s.texels, row, at[1], at[5]);
        const __m256i r26 = pairsOfTwo(s.texels, row, at[2], at[6]), r37 = pairsOfTwo(s.texels, row, at[3], at[7]);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(r04, r15), _mm256_or_si256(r26, r37));
        if (_mm256_testz_si256(any, any)) continue;  // every texel clear: adds nothing
        const __m256i wx = _mm256_and_si256(_mm256_srli_epi32(U, 9), fraction);
        const __m256i wy = _mm256_and_si256(_mm256_srli_epi32(V, 9), fraction);
        const __m256i ix = _mm256_sub_epi32(whole, wx), iy = _mm256_sub_epi32(whole, wy);
        // The factors are below 2^8, so 16-bit multiplies give whole products.
        const __m256i top = _mm256_or_si256(_mm256_mullo_epi16(ix, iy), _mm256_slli_epi32(_mm256_mullo_epi16(wx, iy), 16));
        const __m256i bottom = _mm256_or_si256(_mm256_mullo_epi16(ix, wy), _mm256_slli_epi32(_mm256_mullo_epi16(wx, wy), 16));
        const __m256i m0 = mixTwo(r04, _mm256_shuffle_epi32(top, 0x00), _mm256_shuffle_epi32(bottom, 0x00));
        const __m256i m1 = mixTwo(r15, _mm256_shuffle_epi32(top, 0x55), _mm256_shuffle_epi32(bottom, 0x55));
        const __m256i m2 = mixTwo(r26, _mm256_shuffle_epi32(top, 0xAA), _mm256_shuffle_epi32(bottom, 0xAA));
        const __m256i m3 = mixTwo(r37, _mm256_shuffle_epi32(top, 0xFF), _mm256_shuffle_epi32(bottom, 0xFF));
        if (left >= 8)
            blendLanes<Tinted>(d, _mm256_packs_epi32(m0, m1), _mm256_packs_epi32(m2, m3), tint);
        else
            blendFirstLanes<Tinted>(d, _mm256_packs_epi32(m0, m1), _mm256_packs_epi32(m2, m3), tint, kept);
    }
    return pixels;
}

template <bool Tinted>
MR_AVX2 void nearest(uint8_t* d, int groups, const uint8_t* t, pixel::Word color) {
    const __m256i tint = tintLanes(color);
    for (int g = 0; g < groups; ++g, t += 32, d += 32) blendBytes<Tinted>(d, load8(t), tint);
}

// The pixel at `d` reads the texel at `t`, the next one the texel before it, and so on.
template <bool Tinted>
MR_AVX2 void nearestMirrored(uint8_t* d, int groups, const uint8_t* t, pixel::Word color) {
    const __m256i tint = tintLanes(color);
    for (int g = 0; g < groups; ++g, t -= 32, d += 32) blendBytes<Tinted>(d, reversed(load8(t - 28)), tint);
}

const WideSpanKernels kAvx2 = {
    {bilinear<false>, bilinear<true>},
    {alongRow<false>, alongRow<true>},
    {alongRowMirrored<false>, alongRowMirrored<true>},
    {nearest<false>, nearest<true>},
    {nearestMirrored<false>, nearestMirrored<true>},
};

}  // namespace

const WideSpanKernels* eightPixelSpanKernels() {
    static const bool available = [] {
        __builtin_cpu_init();  // may run before the constructors that would have done it
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return available ? &kAvx2 : nullptr;
}

const WideSpanKernels* widestSpanKernels() {
    static const WideSpanKernels widest = [] {
        WideSpanKernels k = kAvx2;
        if (const WideSpanKernels::Filtered* sixteen = sixteenPixelBilinear()) k.bilinear[0] = sixteen[0], k.bilinear[1] = sixteen[1];
        return k;
    }();
    return eightPixelSpanKernels() ? &widest : nullptr;
}

}  // namespace eng

#else

namespace eng {

const WideSpanKernels* eightPixelSpanKernels() { return nullptr; }
const WideSpanKernels* widestSpanKernels() { return nullptr; }

}  // namespace eng

#endif
