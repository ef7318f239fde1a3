#pragma once
// Eight-bit channel arithmetic for the software target: products rounded like x*y/255, and the
// "over" operator on premultiplied colours.
#include <cstdint>

#include "engine/base/Geometry.h"

namespace eng {
namespace pixel {

// round(a * b / 255) for a, b in [0, 255].
inline uint32_t mul255(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// A straight-alpha colour as premultiplied.
inline Color4B premultiplied(Color4B c) {
    return {uint8_t(mul255(c.r, c.a)), uint8_t(mul255(c.g, c.a)), uint8_t(mul255(c.b, c.a)), c.a};
}

inline uint8_t saturate(uint32_t v) { return uint8_t(v > 255 ? 255 : v); }

// dst = src + dst * (1 - src.a), all premultiplied. Saturates, so texels brighter than their
// alpha (additive glows) cannot wrap around.
inline void over(uint8_t* dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 255) {
        dst[0] = saturate(r);
        dst[1] = saturate(g);
        dst[2] = saturate(b);
        dst[3] = 255;
        return;
    }
    const uint32_t k = 255 - a;
    dst[0] = saturate(r + mul255(dst[0], k));
    dst[1] = saturate(g + mul255(dst[1], k));
    dst[2] = saturate(b + mul255(dst[2], k));
    dst[3] = saturate(a + mul255(dst[3], k));
}

}  // namespace pixel
}  // namespace eng
