#pragma once
// A drawing backend that draws into memory: an RGBA8888 PixelBuffer of a fixed pixel size.
// Design points map to pixels by a settable scale (pixels per point), origin bottom-left, y up
// (so point y = 0 is the buffer's bottom row). Textures are filtered bilinearly; a sprite shown
// one texel per pixel reads its texels exactly. Blending follows each texture's alpha kind (see
// VertexColor.h); the buffer holds premultiplied colour.
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/PremultipliedCopies.h"
#include "engine/render/QuadRasterizer.h"
#include "engine/render/Renderer.h"

namespace eng {

class SoftwareRenderer : public Renderer {
public:
    // A size that is not positive or above kMaxImageSide gives an empty buffer that draws nothing
    // (logged).
    SoftwareRenderer(int widthPixels, int heightPixels, float pixelsPerPoint = 1.f);

    // A scale that is not positive and finite is ignored (logged).
    void setPixelsPerPoint(float scale);
    float getPixelsPerPoint() const { return scale_; }
    // The colour beginFrame clears to, straight alpha; opaque black unless set.
    void setClearColor(Color4B color) { clearColor_ = color; }
    Color4B getClearColor() const { return clearColor_; }
    // Fills the whole buffer with `color` (straight alpha), whatever the clip.
    void clear(Color4B color);

    // Starts a frame in the clear colour and drops any clip left from an earlier frame. The clear
    // itself waits for the first quad, and is skipped when that quad is an opaque plain fill of
    // the whole picture (a backdrop), which would cover it anyway.
    void beginFrame(Size visibleSize) override;
    void drawQuad(const Texture* texture, const Quad& quad) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    // Also lets go of copies of textures that were released meanwhile.
    void endFrame() override;

    const PixelBuffer& image() const { return image_; }
    PixelBuffer& image() { return image_; }
    int getPixelsWide() const { return image_.width; }
    int getPixelsHigh() const { return image_.height; }
    // Where a world point (design points, y up) falls in the buffer (pixels, y down).
    Vec2 toPixels(Vec2 point) const { return {point.x * scale_, float(image_.height) - point.y * scale_}; }

private:
    PixelRect currentClip() const { return clips_.empty() ? whole() : clips_.back(); }
    bool coversWholeImage(const Vec2* pixelCorners, const PixelRect& clip) const;
    PixelRect whole() const { return PixelRect{0, 0, image_.width, image_.height}; }

    PixelBuffer image_;
    float scale_ = 1.f;
    Color4B clearColor_{0, 0, 0, 255};
    std::vector<PixelRect> clips_;
    PremultipliedCopies premultiplied_;  // straight-alpha textures, ready to blend
    bool clearPending_ = false;  // between beginFrame and the first quad
    bool warnedUnbalanced_ = false;  // unbalanced clips are logged once per renderer
};

}  // namespace eng
