#pragma once
// An RGBA8 picture in memory, rows top to bottom, straight (not premultiplied) alpha.
#include <cstdint>
#include <vector>

namespace ag {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    Rgba at(int x, int y) const;
    void set(int x, int y, Rgba c);
    // Source-over blend of `c` scaled by `coverage` (0..1).
    void blend(int x, int y, Rgba c, float coverage);

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }

    // The smallest rectangle holding every pixel with alpha > 0; {0,0,0,0} when fully transparent.
    PixelRect opaqueBounds() const;
    Image crop(const PixelRect& r) const;
    // Turned a quarter turn clockwise: the result is height() wide and width() tall.
    Image rotatedClockwise() const;
    // Copies `src` with its top-left corner at (x, y), replacing pixels (no blending).
    void paste(const Image& src, int x, int y);
    void premultiply();

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> bytes_;
};

}  // namespace ag
