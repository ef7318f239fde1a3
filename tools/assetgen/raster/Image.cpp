/*
 * Stores and edits RGBA8 pixels in one byte vector, four bytes per pixel, row after row.
 * Single-pixel access checks its coordinates, and crop, rotation and paste are built on it, so
 * regions hanging over an edge need no clipping of their own. Blending expects straight alpha, so
 * premultiply belongs after the last blend.
 */
#include "raster/Image.h"

#include <algorithm>
#include <cmath>

namespace ag {

// Negative sizes become 0, giving an empty image. The byte count reads width_ and height_, so they
// must stay declared before bytes_.
Image::Image(int width, int height, Rgba fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      bytes_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
    for (size_t i = 0; i < bytes_.size(); i += 4) {
        bytes_[i] = fill.r;
        bytes_[i + 1] = fill.g;
        bytes_[i + 2] = fill.b;
        bytes_[i + 3] = fill.a;
    }
}

// Coordinates outside the image read as transparent black.
Rgba Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.f) return;
    float sa = (c.a / 255.f) * std::min(coverage, 1.f);
    if (sa <= 0.f) return;
    uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
    float da = p[3] / 255.f;
    // Half-covered white over opaque black has sa = 0.5 and da = 1, so oa = 1 and each channel
    // becomes 127.5, rounded to 128.
    float oa = sa + da * (1.f - sa);
    auto mix = [&](uint8_t s, uint8_t d) {
        // Dividing by oa brings the weighted sum back to straight alpha. It cannot be zero,
        // because sa > 0 was checked above.
        float v = (s * sa + d * da * (1.f - sa)) / oa;
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f)));
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<uint8_t>(std::lround(oa * 255.f));
}

PixelRect Image::opaqueBounds() const {
    // The limits start inverted, so maxX stays -1 if no visible pixel is found.
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (bytes_[(static_cast<size_t>(y) * width_ + x) * 4 + 3] == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return {};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// Parts of r outside the source come out transparent.
Image Image::crop(const PixelRect& r) const {
    Image out(r.w, r.h);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) out.set(x, y, at(r.x + x, r.y + y));
    return out;
}

Image Image::rotatedClockwise() const {
    // Source pixel (x, y) lands at (height - 1 - y, x).
    Image out(height_, width_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.set(height_ - 1 - y, x, at(x, y));
    return out;
}

// Fully transparent source pixels also overwrite the target, and pixels falling outside it are
// dropped.
void Image::paste(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx) set(x + sx, y + sy, src.at(sx, sy));
}

// Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. A second call would
// darken the colours again.
void Image::premultiply() {
    for (size_t i = 0; i < bytes_.size(); i += 4) {
        unsigned a = bytes_[i + 3];
        for (int k = 0; k < 3; ++k) bytes_[i + k] = static_cast<uint8_t>((bytes_[i + k] * a + 127) / 255);
    }
}

}  // namespace ag
