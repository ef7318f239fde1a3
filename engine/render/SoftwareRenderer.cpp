/*
 * Turns world-space quads into blended pixels of a premultiplied image on the CPU. A quad's
 * corners go to pixel space, its colour and texels are brought to premultiplied form, and
 * rasterizeQuad() fills it inside the current clip. beginFrame() only marks the clear as pending;
 * the first drawQuad() or endFrame() settles it, so the image keeps its old pixels until then.
 * Clips form a stack that should be empty again when the frame ends.
 */
#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/PixelMath.h"
#include "engine/textures/DecodedImage.h"
#include "engine/textures/Texture.h"

namespace eng {

namespace {

bool validSide(int pixels) { return pixels > 0 && uint32_t(pixels) <= kMaxImageSide; }

}  // namespace

SoftwareRenderer::SoftwareRenderer(int widthPixels, int heightPixels, float pixelsPerPoint) {
    if (validSide(widthPixels) && validSide(heightPixels)) {
        image_ = PixelBuffer(widthPixels, heightPixels);
    } else {
        log("SoftwareRenderer: unsupported size %dx%d, nothing will be drawn", widthPixels, heightPixels);
    }
    setPixelsPerPoint(pixelsPerPoint);
}

// Zero, negative, NaN and infinite scales leave the current one in force.
void SoftwareRenderer::setPixelsPerPoint(float scale) {
    if (!(scale > 0.f) || !std::isfinite(scale)) {
        log("SoftwareRenderer: ignoring scale %g", double(scale));
        return;
    }
    scale_ = scale;
}

void SoftwareRenderer::clear(Color4B color) {
    image_.fill(pixel::premultiplied(color));
    clearPending_ = false;
}

void SoftwareRenderer::beginFrame(Size) {
    clips_.clear();
    clearPending_ = true;
}

// Needs the clip to be the full image and the corners to take in its outermost pixel centres. For
// a width of 100, a right edge at 99.6 gives ceil(99.1) = 100 and passes; 99.5 gives 99 and fails,
// as the last centre is then outside.
bool SoftwareRenderer::coversWholeImage(const Vec2* corners, const PixelRect& clip) const {
    if (clip.x0 != 0 || clip.y0 != 0 || clip.x1 != image_.width || clip.y1 != image_.height) return false;
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, corners[i].x), maxX = std::max(maxX, corners[i].x);
        minY = std::min(minY, corners[i].y), maxY = std::max(maxY, corners[i].y);
    }
    for (int i = 0; i < 4; ++i) {
        const Vec2 c = corners[i];
        // In an upright rectangle each corner sits on an extreme of both axes; a turned quad has
        // corners between them and could leave parts of the picture uncovered.
        if ((c.x != minX && c.x != maxX) || (c.y != minY && c.y != maxY)) return false;  // not upright
    }
    // Every pixel centre inside, by the rasteriser's own rounding of span ends.
    return std::ceil(minX - 0.5f) <= 0.f && std::ceil(maxX - 0.5f) >= float(image_.width) &&
           std::ceil(minY - 0.5f) <= 0.f && std::ceil(maxY - 0.5f) >= float(image_.height);
}

void SoftwareRenderer::drawQuad(const Texture* texture, const Quad& quad) {
    const PixelRect clip = currentClip();
    RasterQuad raster;
    for (int i = 0; i < 4; ++i) raster.corners[i] = toPixels(quad.corners[i]);
    if (clearPending_) {
        // An opaque plain fill over the whole picture hides the clear colour: no need to clear.
        const bool hidesClear = !texture && quad.color.a == 255 && coversWholeImage(raster.corners, clip);
        // Runs before the early returns below, so a first quad that is clipped away or has no
        // texture pixels still leaves a cleared picture.
        if (!hidesClear) clear(clearColor_);
        clearPending_ = false;
    }
    if (clip.empty()) return;
    if (!texture) {
        raster.color = pixel::premultiplied(quad.color);
        rasterizeQuad(image_, clip, raster, nullptr);
        return;
    }
    if (texture->getPixels().empty()) return;  // released to a GPU copy: nothing to read here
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
    // Bounded by the enclosing clip, so a nested rectangle can only shrink the area, and popping
    // it brings the outer one back.
    clips_.push_back(pixelsCentredIn(topLeft, bottomRight, outer));
}

void SoftwareRenderer::popClip() {
    if (clips_.empty()) {
        // The flag is shared with endFrame(), so an imbalance logged in either place silences
        // later ones in both.
        if (!warnedUnbalanced_) log("SoftwareRenderer: popClip without a matching pushClip");
        warnedUnbalanced_ = true;
        return;
    }
    clips_.pop_back();
}

void SoftwareRenderer::endFrame() {
    // A frame without quads must still replace the previous picture.
    if (clearPending_) clear(clearColor_);  // nothing was drawn
    clearPending_ = false;
    premultiplied_.trim();
    if (!clips_.empty()) {
        if (!warnedUnbalanced_) log("SoftwareRenderer: %zu clip rectangles left open at the end of the frame", clips_.size());
        warnedUnbalanced_ = true;
        clips_.clear();
    }
}

}  // namespace eng
