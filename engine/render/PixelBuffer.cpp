#include "engine/render/PixelBuffer.h"

#include <cstring>

namespace eng {

void PixelBuffer::fill(Color4B c) {
    if (rgba.empty()) return;
    const uint8_t px[4] = {c.r, c.g, c.b, c.a};
    for (size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], px, 4);
}

std::vector<uint8_t> toStraightAlpha(const PixelBuffer& image) {
    std::vector<uint8_t> out(image.rgba.size());
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const unsigned a = image.rgba[i + 3];
        if (a == 0) continue;  // already zero
        for (int c = 0; c < 3; ++c) {
            const unsigned v = (unsigned(image.rgba[i + c]) * 255 + a / 2) / a;
            out[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
        out[i + 3] = static_cast<uint8_t>(a);
    }
    return out;
}

}  // namespace eng
