// GCC 12's AVX-512 intrinsics fill the lanes they leave alone from a deliberately unset value,
// which its own -Wmaybe-uninitialized reports inside the header; nothing here reads such lanes.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "engine/render/WideSpans.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstring>

// As in WideSpans.cpp, only these functions are built for the wider instructions (AVX-512 F and
// BW: 64-byte registers and 16-bit lanes in them), and they run only when the processor has them.
#define MR_AVX512 __attribute__((target("avx2,avx512f,avx512bw")))
#define MR_AVX512_INLINE __attribute__((target("avx2,avx512f,avx512bw"), always_inline)) inline

namespace eng {
namespace {

// Sixteen pixels are one 512-bit register of bytes in memory order. Widened to 16 bits a channel
// they are two registers, each 128-bit quarter j of `lo` holding pixels 4j, 4j + 1 and of `hi`
// pixels 4j + 2, 4j + 3 (the unpacks and packs work quarter by quarter).

// The quad colour's channels, 16 bits each, for every pixel.
MR_AVX512_INLINE __m512i tintLanes(pixel::Word c) {
    const uint64_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF, a = c >> 24;
    return _mm512_set1_epi64(static_cast<long long>(r | g << 16 | b << 32 | a << 48));
}

// round(a * k / 255) lane by lane, as pixel::mul255.
MR_AVX512_INLINE __m512i mul255(__m512i a, __m512i k) {
    const __m512i t = _mm512_add_epi16(_mm512_mullo_epi16(a, k), _mm512_set1_epi16(128));
    return _mm512_srli_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(t, 8)), 8);
}

// src + dst * (1 - src.a), capped at 255 a channel, as pixel::over.
MR_AVX512_INLINE __m512i over(__m512i src, __m512i dst) {
    const __m512i alphaOfEach = _mm512_broadcast_i32x4(_mm_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15));
    const __m512i keep = _mm512_sub_epi16(_mm512_set1_epi16(255), _mm512_shuffle_epi8(src, alphaOfEach));
    return _mm512_min_epu16(_mm512_add_epi16(src, mul255(dst, keep)), _mm512_set1_epi16(255));
}

// Those of sixteen filtered pixels that `kept` marks over the destination: the others' pixels
// are neither read nor written.
template <bool Tinted>
MR_AVX512_INLINE void blendLanes(uint8_t* d, __m512i lo, __m512i hi, __m512i tint, __mmask16 kept) {
    if (Tinted) lo = mul255(lo, tint), hi = mul255(hi, tint);
    const __m512i src = _mm512_packus_epi16(lo, hi);
    const __mmask16 drawn = _mm512_mask_test_epi32_mask(kept, src, src);
    if (drawn == 0) return;  // adds nothing
    // Every kept pixel opaque: alpha 255 puts the word at or above 0xFF000000.
    if (_mm512_mask_cmplt_epu32_mask(kept, src, _mm512_set1_epi32(int(0xFF000000u))) == 0)
        return _mm512_mask_storeu_epi32(d, kept, src);
    const __m512i dst = _mm512_maskz_loadu_epi32(kept, d), zero = _mm512_setzero_si512();
    _mm512_mask_storeu_epi32(d, kept, _mm512_packus_epi16(over(lo, _mm512_unpacklo_epi8(dst, zero)),
                                                          over(hi, _mm512_unpackhi_epi8(dst, zero))));
}

MR_AVX512_INLINE uint64_t load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// One read's top texel pair in the low half, its bottom pair in the high half.
MR_AVX512_INLINE __m128i pairsOf(const uint8_t* texels, size_t row, int32_t at) {
    const uint8_t* p = texels + size_t(uint32_t(at)) * 4;
    return _mm_set_epi64x(static_cast<long long>(load64(p + row)), static_cast<long long>(load64(p)));
}

// The pairs of reads k, k + 4, k + 8 and k + 12, one to a quarter.
MR_AVX512_INLINE __m512i pairsOfFour(const uint8_t* texels, size_t row, const int32_t* at) {
    const __m256i low = _mm256_inserti128_si256(_mm256_castsi128_si256(pairsOf(texels, row, at[0])), pairsOf(texels, row, at[4]), 1);
    const __m256i high = _mm256_inserti128_si256(_mm256_castsi128_si256(pairsOf(texels, row, at[8])), pairsOf(texels, row, at[12]), 1);
    return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
}

// Four reads' channels, 32 bits each, from pairsOfFour, weighed as BilinearReader weighs them.
MR_AVX512_INLINE __m512i mixFour(__m512i pairs, __m512i topWeights, __m512i bottomWeights) {
    const __m512i pairOrder = _mm512_broadcast_i32x4(_mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15));
    const __m512i zero = _mm512_setzero_si512(), ordered = _mm512_shuffle_epi8(pairs, pairOrder);
    const __m512i top = _mm512_unpacklo_epi8(ordered, zero), bottom = _mm512_unpackhi_epi8(ordered, zero);
    const __m512i sums = _mm512_add_epi32(_mm512_madd_epi16(top, topWeights), _mm512_madd_epi16(bottom, bottomWeights));
    return _mm512_srli_epi32(_mm512_add_epi32(sums, _mm512_set1_epi32(1 << 13)), 14);
}

// Sixteen reads anywhere in the texture, as the eight-pixel bilinear kernel makes eight: the
// same lanes, weights and roundings; the run's last few pixels are one more group whose lanes
// past the run read the first lane's texels and are left out of the destination.
template <bool Tinted>
MR_AVX512 int bilinear(uint8_t* d, int pixels, Fixed u, Fixed v, Fixed du, Fixed dv, const TexelSource& s, pixel::Word color) {
    // Interior positions are below 2^31: 32-bit lanes hold them (see the eight-pixel kernel).
    const __m512i order = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const uint32_t su = uint32_t(du), sv = uint32_t(dv);
    __m512i U = _mm512_add_epi32(_mm512_set1_epi32(int(uint32_t(u))), _mm512_mullo_epi32(_mm512_set1_epi32(int(su)), order));
    __m512i V = _mm512_add_epi32(_mm512_set1_epi32(int(uint32_t(v))), _mm512_mullo_epi32(_mm512_set1_epi32(int(sv)), order));
    const __m512i stepU = _mm512_set1_epi32(int(su * 16)), stepV = _mm512_set1_epi32(int(sv * 16));
    const __m512i width = _mm512_set1_epi32(s.width), fraction = _mm512_set1_epi32(0x7F), whole = _mm512_set1_epi32(128);
    const size_t row = size_t(s.width) * 4;
    const __m512i tint = tintLanes(color);
    alignas(64) int32_t at[16];
    for (int left = pixels; left > 0; left -= 16, d += 64, U = _mm512_add_epi32(U, stepU), V = _mm512_add_epi32(V, stepV)) {
        __m512i texel = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_srli_epi32(V, 16), width), _mm512_srli_epi32(U, 16));
        const __mmask16 kept = left >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << left) - 1);
        if (left < 16) texel = _mm512_mask_mov_epi32(_mm512_broadcastd_epi32(_mm512_castsi512_si128(texel)), kept, texel);
        _mm512_store_si512(at, texel);
        const __m512i r0 = pairsOfFour(s.texels, row, at), r1 = pairsOfFour(s.texels, row, at + 1);
        const __m512i r2 = pairsOfFour(s.texels, row, at + 2), r3 = pairsOfFour(s.texels, row, at + 3);
        const __m512i any = _mm512_or_si512(_mm512_or_si512(r0, r1), _mm512_or_si512(r2, r3));
        if (_mm512_test_epi64_mask(any, any) == 0) continue;  // every texel clear: adds nothing
        const __m512i wx = _mm512_and_si512(_mm512_srli_epi32(U, 9), fraction);
        const __m512i wy = _mm512_and_si512(_mm512_srli_epi32(V, 9), fraction);
        const __m512i ix = _mm512_sub_epi32(whole, wx), iy = _mm512_sub_epi32(whole, wy);
        // The factors are below 2^8, so 16-bit multiplies give whole products.
        const __m512i top = _mm512_or_si512(_mm512_mullo_epi16(ix, iy), _mm512_slli_epi32(_mm512_mullo_epi16(wx, iy), 16));
        const __m512i bottom = _mm512_or_si512(_mm512_mullo_epi16(ix, wy), _mm512_slli_epi32(_mm512_mullo_epi16(wx, wy), 16));
        const __m512i m0 = mixFour(r0, _mm512_shuffle_epi32(top, _MM_PERM_AAAA), _mm512_shuffle_epi32(bottom, _MM_PERM_AAAA));
        const __m512i m1 = mixFour(r1, _mm512_shuffle_epi32(top, _MM_PERM_BBBB), _mm512_shuffle_epi32(bottom, _MM_PERM_BBBB));
        const __m512i m2 = mixFour(r2, _mm512_shuffle_epi32(top, _MM_PERM_CCCC), _mm512_shuffle_epi32(bottom, _MM_PERM_CCCC));
        const __m512i m3 = mixFour(r3, _mm512_shuffle_epi32(top, _MM_PERM_DDDD), _mm512_shuffle_epi32(bottom, _MM_PERM_DDDD));
        blendLanes<Tinted>(d, _mm512_packs_epi32(m0, m1), _mm512_packs_epi32(m2, m3), tint, kept);
    }
    return pixels;
}

const WideSpanKernels::Filtered kBilinear[2] = {bilinear<false>, bilinear<true>};

}  // namespace

const WideSpanKernels::Filtered* sixteenPixelBilinear() {
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    }();
    return available ? kBilinear : nullptr;
}

}  // namespace eng

#else

namespace eng {

const WideSpanKernels::Filtered* sixteenPixelBilinear() { return nullptr; }

}  // namespace eng

#endif
