#include "engine/render/SoftwareRenderer.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/PixelMath.h"
#include "engine/textures/DecodedImage.h"
#include "engine/textures/Texture.h"

namespace eng {

namespace {

bool validSide(int pixels) { return pixels > 0 && uint32_t(pixels) <= kMaxImageSide; }

// Pixel index of the first pixel centre at or after `v`, kept inside [lo, hi].
int firstCentreAtOrAfter(float v, int lo, int hi) {
    const float c = std::ceil(v - 0.5f);
    if (!(c > float(lo))) return lo;
    if (!(c < float(hi))) return hi;
    return int(c);
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(int widthPixels, int heightPixels, float pixelsPerPoint) {
    if (validSide(widthPixels) && validSide(heightPixels)) {
        image_ = PixelBuffer(widthPixels, heightPixels);
    } else {
        log("SoftwareRenderer: unsupported size %dx%d, nothing will be drawn", widthPixels, heightPixels);
    }
    setPixelsPerPoint(pixelsPerPoint);
}

void SoftwareRenderer::setPixelsPerPoint(float scale) {
    if (!(scale > 0.f) || !std::isfinite(scale)) {
        log("SoftwareRenderer: ignoring scale %g", double(scale));
        return;
    }
    scale_ = scale;
}

void SoftwareRenderer::clear(Color4B color) { image_.fill(pixel::premultiplied(color)); }

void SoftwareRenderer::beginFrame(Size) {
    clips_.clear();
    clear(clearColor_);
}

void SoftwareRenderer::drawQuad(const Texture* texture, const Quad& quad) {
    const PixelRect clip = currentClip();
    if (clip.empty()) return;
    RasterQuad raster;
    for (int i = 0; i < 4; ++i) raster.corners[i] = toPixels(quad.corners[i]);
    if (!texture) {
        raster.color = pixel::premultiplied(quad.color);
        rasterizeQuad(image_, clip, raster, nullptr);
        return;
    }
    const float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
    for (int i = 0; i < 4; ++i) raster.texels[i] = Vec2(quad.uv[i].x * w, quad.uv[i].y * h);
    // A premultiplied texture's quad colour is premultiplied already.
    raster.color = texture->hasPremultipliedAlpha() ? quad.color : pixel::premultiplied(quad.color);
    const TexelSource source{premultiplied_.texelsFor(*texture), texture->getPixelsWide(), texture->getPixelsHigh()};
    rasterizeQuad(image_, clip, raster, &source);
}

void SoftwareRenderer::pushClip(const Rect& worldRect) {
    const PixelRect outer = currentClip();
    // y flips: the rectangle's top edge (maxY) is the smaller pixel row.
    const Vec2 topLeft = toPixels(Vec2(worldRect.minX(), worldRect.maxY()));
    const Vec2 bottomRight = toPixels(Vec2(worldRect.maxX(), worldRect.minY()));
    PixelRect r{firstCentreAtOrAfter(topLeft.x, outer.x0, outer.x1), firstCentreAtOrAfter(topLeft.y, outer.y0, outer.y1),
                firstCentreAtOrAfter(bottomRight.x, outer.x0, outer.x1),
                firstCentreAtOrAfter(bottomRight.y, outer.y0, outer.y1)};
    clips_.push_back(r.intersected(outer));
}

void SoftwareRenderer::popClip() {
    if (clips_.empty()) {
        if (!warnedUnbalanced_) log("SoftwareRenderer: popClip without a matching pushClip");
        warnedUnbalanced_ = true;
        return;
    }
    clips_.pop_back();
}

void SoftwareRenderer::endFrame() {
    premultiplied_.trim();
    if (!clips_.empty()) {
        if (!warnedUnbalanced_) log("SoftwareRenderer: %zu clip rectangles left open at the end of the frame", clips_.size());
        warnedUnbalanced_ = true;
        clips_.clear();
    }
}

}  // namespace eng
