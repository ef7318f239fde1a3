/*
 * Fills a picture with one colour and converts premultiplied pixels to straight alpha, working on
 * the RGBA bytes.
 */
#include "engine/render/PixelBuffer.h"

#include <cstring>

namespace eng {

void PixelBuffer::fill(Color4B c) {
    if (rgba.empty()) return;
    // One pixel, doubled until a block of 64 bytes, then copied block by block.
    uint8_t block[64];
    const uint8_t px[4] = {c.r, c.g, c.b, c.a};
    for (size_t i = 0; i < sizeof block; i += 4) std::memcpy(block + i, px, 4);
    uint8_t* d = rgba.data();
    const size_t size = rgba.size();
    size_t i = 0;
    for (; i + sizeof block <= size; i += sizeof block) std::memcpy(d + i, block, sizeof block);
    // The tail is under 64 bytes: 20 pixels are 80 bytes, one block and then 16 here.
    std::memcpy(d + i, block, size - i);
}

std::vector<uint8_t> toStraightAlpha(const PixelBuffer& image) {
    std::vector<uint8_t> out(image.rgba.size());
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const unsigned a = image.rgba[i + 3];
        // Also keeps the division below from dividing by zero.
        if (a == 0) continue;  // already zero
        for (int c = 0; c < 3; ++c) {
            // Adding a / 2 rounds to nearest: 50 at alpha 100 gives 12800 / 100 = 128.
            const unsigned v = (unsigned(image.rgba[i + c]) * 255 + a / 2) / a;
            // A channel above its alpha would wrap without the cap: 200 at alpha 100 gives 510.
            out[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
        out[i + 3] = static_cast<uint8_t>(a);
    }
    return out;
}

}  // namespace eng
