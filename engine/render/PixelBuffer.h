#pragma once
// An RGBA8888 picture a software target draws into: rows top first, premultiplied alpha (an
// opaque pixel reads the same either way; PNG files get straight alpha, see toStraightAlpha).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    PixelBuffer() = default;
    PixelBuffer(int w, int h) : width(w > 0 && h > 0 ? w : 0), height(w > 0 && h > 0 ? h : 0) {
        rgba.assign(size_t(width) * size_t(height) * 4, 0);
    }
    bool empty() const { return rgba.empty(); }
    // (x, y) from the top-left; inside the buffer only.
    Color4B pixel(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void fill(Color4B premultiplied);
};

// The same pixels with straight alpha (colour divided by alpha, rounded; fully transparent
// pixels become (0, 0, 0, 0)).
std::vector<uint8_t> toStraightAlpha(const PixelBuffer& image);

}  // namespace eng
