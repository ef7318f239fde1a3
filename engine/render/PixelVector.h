#pragma once
// Four RGBA8888 pixels at a time for the software target's spans, written in the compiler's
// vector types: the same source becomes SSE2 on x86-64 and NEON on ARM, and plain integer code
// anywhere else. Every operation rounds exactly as its one-pixel counterpart in PixelMath.h, so a
// span drawn four pixels at a time gives the same bytes as one drawn pixel by pixel.
#include <cstdint>
#include <cstring>

#include "engine/render/PixelMath.h"

namespace eng {
namespace pixel4 {

using Bytes = uint8_t __attribute__((vector_size(16)));   // four pixels, memory order
using Half = uint16_t __attribute__((vector_size(16)));   // two pixels, 16 bits a channel
using Bytes8 = uint8_t __attribute__((vector_size(8)));
// Four pixels, 16 bits a channel, as two 16-byte halves: each half is one SSE2 or NEON register.
struct Lanes {
    Half lo, hi;
};
using Words = uint32_t __attribute__((vector_size(16)));  // one word a pixel

constexpr int kPixels = 4;

inline Bytes load(const uint8_t* p) {
    Bytes b;
    std::memcpy(&b, p, sizeof b);
    return b;
}
inline void store(uint8_t* p, Bytes b) { std::memcpy(p, &b, sizeof b); }

// The four pixels in the other order (for spans read right to left).
inline Bytes reversed(Bytes b) { return __builtin_shufflevector(b, b, 12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3); }

inline Lanes reversed(Lanes l) {
    return {__builtin_shufflevector(l.hi, l.hi, 4, 5, 6, 7, 0, 1, 2, 3), __builtin_shufflevector(l.lo, l.lo, 4, 5, 6, 7, 0, 1, 2, 3)};
}

inline Bytes fromWords(Words w) {
    Bytes b;
    std::memcpy(&b, &w, sizeof b);
    return b;
}

inline Lanes widen(Bytes b) {
    const Bytes8 lo = __builtin_shufflevector(b, b, 0, 1, 2, 3, 4, 5, 6, 7);
    const Bytes8 hi = __builtin_shufflevector(b, b, 8, 9, 10, 11, 12, 13, 14, 15);
    return {__builtin_convertvector(lo, Half), __builtin_convertvector(hi, Half)};
}
// Lanes holding values up to 255 back to bytes.
inline Bytes narrow(Lanes l) {
    const Bytes8 lo = __builtin_convertvector(l.lo, Bytes8), hi = __builtin_convertvector(l.hi, Bytes8);
    return __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

inline bool allZero(Bytes b) {
    uint64_t half[2];
    std::memcpy(half, &b, sizeof half);
    return (half[0] | half[1]) == 0;
}
inline bool allOpaque(Bytes b) {
    uint64_t half[2];
    std::memcpy(half, &b, sizeof half);
    constexpr uint64_t kAlphas = 0xFF000000FF000000ull;
    return (half[0] & half[1] & kAlphas) == kAlphas;
}

// The same channel values for all four pixels.
inline Lanes splat(pixel::Word w) {
    const uint16_t r = uint16_t(w & 0xFF), g = uint16_t((w >> 8) & 0xFF), b = uint16_t((w >> 16) & 0xFF),
                   a = uint16_t(w >> 24);
    const Half two{r, g, b, a, r, g, b, a};
    return {two, two};
}

// round(a * k / 255) lane by lane, as pixel::mul255.
inline Half mul255(Half a, Half k) {
    const Half t = a * k + 128;
    return (t + (t >> 8)) >> 8;
}
inline Lanes mul255(Lanes a, Lanes k) { return {mul255(a.lo, k.lo), mul255(a.hi, k.hi)}; }

// Each pixel's alpha in all four of its lanes.
inline Half alphas(Half h) { return __builtin_shufflevector(h, h, 3, 3, 3, 3, 7, 7, 7, 7); }

// src + dst * (1 - src.a), capped at 255 a channel, for two pixels.
inline Half over(Half src, Half dst) {
    const Half sum = src + mul255(dst, 255 - alphas(src));
    // A sum is at most 510: above 255 its high byte is 1, and the mask turns the lane to 0xFFFF,
    // whose low byte is the cap.
    return sum | (0 - (sum >> 8));
}

// pixel::over for four pixels.
inline Bytes over(Lanes src, Bytes dst) {
    const Lanes d = widen(dst);
    return narrow({over(src.lo, d.lo), over(src.hi, d.hi)});
}

}  // namespace pixel4
}  // namespace eng

