#pragma once
// Channel arithmetic for the software target on whole RGBA8888 pixels: one 32-bit word holds
// the four bytes in memory order (R, G, B, A), and red/blue and green/alpha are worked on as
// pairs of 16-bit lanes, so a pixel costs two multiplies instead of four.
#include <cstdint>
#include <cstring>

#include "engine/base/Geometry.h"

namespace eng {
namespace pixel {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "alpha is read as the word's top byte");

using Word = uint32_t;
constexpr Word kLanes = 0x00FF00FF;

inline Word load(const uint8_t* p) {
    Word w;
    std::memcpy(&w, p, 4);
    return w;
}
inline void store(uint8_t* p, Word w) { std::memcpy(p, &w, 4); }
inline Word pack(Color4B c) { return Word(c.r) | Word(c.g) << 8 | Word(c.b) << 16 | Word(c.a) << 24; }
inline Color4B unpack(Word w) { return {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)}; }
inline uint32_t alpha(Word w) { return w >> 24; }

// round(a * b / 255) for a, b in [0, 255].
inline uint32_t mul255(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Two lanes of 8-bit values times k / 255, rounded as mul255.
inline Word lanesMul255(Word lanes, uint32_t k) {
    const Word t = lanes * k + 0x00800080;
    return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
}

// Every channel times k / 255.
inline Word scale(Word w, uint32_t k) { return lanesMul255(w & kLanes, k) | lanesMul255((w >> 8) & kLanes, k) << 8; }

// Each channel times the matching channel of `by`, / 255.
inline Word modulate(Word w, Word by) {
    return Word(mul255(w & 0xFF, by & 0xFF)) | Word(mul255((w >> 8) & 0xFF, (by >> 8) & 0xFF)) << 8 |
           Word(mul255((w >> 16) & 0xFF, (by >> 16) & 0xFF)) << 16 | Word(mul255(w >> 24, by >> 24)) << 24;
}

// A straight-alpha pixel as premultiplied.
inline Word premultiply(Word w) {
    const uint32_t a = alpha(w);
    if (a == 255) return w;
    return (scale(w, a) & 0x00FFFFFF) | a << 24;
}
inline Color4B premultiplied(Color4B c) { return unpack(premultiply(pack(c))); }

// Channel-wise a + b, capped at 255.
inline Word addSaturated(Word a, Word b) {
    Word rb = (a & kLanes) + (b & kLanes);
    Word ag = ((a >> 8) & kLanes) + ((b >> 8) & kLanes);
    rb = (rb | ((rb >> 8) & 0x00010001) * 0xFF) & kLanes;
    ag = (ag | ((ag >> 8) & 0x00010001) * 0xFF) & kLanes;
    return rb | ag << 8;
}

// src + dst * (1 - src.a), both premultiplied. Saturates, so texels brighter than their alpha
// (additive glows) cannot wrap around.
inline Word over(Word src, Word dst) {
    const uint32_t a = alpha(src);
    if (a == 255) return src;
    return addSaturated(src, scale(dst, 255 - a));
}

}  // namespace pixel
}  // namespace eng
