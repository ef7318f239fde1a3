/*
 * Renders nodes into a software renderer's image, whichever path does the drawing. begin() picks
 * the path for the whole pass by fetching the offscreen drawer once, visit() draws through that
 * drawer and falls back to the software renderer when it returns false, and end() must follow so
 * that the drawer pointer is dropped or the software frame closed.
 */
#include "engine/render/RenderTexture.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"
#include "engine/render/OffscreenDrawing.h"
#include "engine/render/PngWriter.h"
#include "engine/textures/DecodedImage.h"

namespace eng {

RenderTexture* RenderTexture::create(float widthPoints, float heightPoints, float scale) {
    const float w = std::round(widthPoints * scale), h = std::round(heightPoints * scale);
    const float maxSide = float(kMaxImageSide);
    // The negated tests also turn away NaN, which fails every comparison, so the int conversions
    // below get values from 1 to kMaxImageSide. Sides are rounded first: 10.3 points at scale 2
    // give 20.6, so 21 pixels.
    if (!(scale > 0.f) || !(w >= 1.f && w <= maxSide) || !(h >= 1.f && h <= maxSide)) {
        log("RenderTexture: unsupported size %gx%g points at scale %g", double(widthPoints), double(heightPoints),
            double(scale));
        return nullptr;
    }
    auto* rt = new RenderTexture();
    rt->sizeInPoints_ = Size(widthPoints, heightPoints);
    rt->renderer_ = std::make_unique<SoftwareRenderer>(int(w), int(h), scale);
    rt->renderer_->setClearColor(Color4B(0, 0, 0, 0));
    rt->renderer_->clear(Color4B(0, 0, 0, 0));
    rt->autorelease();
    return rt;
}

void RenderTexture::begin() {
    drawer_ = offscreenDrawer();
    if (drawer_) {
        // Cleared at once, since this path has no beginFrame() to arm a clear; a visit() that
        // falls back draws over the same picture.
        renderer_->clear(renderer_->getClearColor());
        return;
    }
    renderer_->beginFrame(sizeInPoints_);
}

void RenderTexture::visit(Node* node) {
    if (!node) return;
    // The node's visit applies its own transform to the parent-to-world one given; starting
    // from the inverse of that transform leaves its own space as the picture's.
    const Affine ownSpace = node->getNodeToParentTransform().inverted();
    if (drawer_ && drawer_->drawOffscreen(renderer_->image(), renderer_->getPixelsPerPoint(),
                                          [&](Renderer& r) { node->visit(r, ownSpace); }))
        return;
    node->visit(*renderer_, ownSpace);
}

void RenderTexture::end() {
    if (drawer_) {
        drawer_ = nullptr;
        return;
    }
    renderer_->endFrame();
}

void RenderTexture::render(Node* node) {
    begin();
    visit(node);
    end();
}

bool RenderTexture::saveToFile(const std::string& fullPath) const {
    std::string error;
    if (!writePng(fullPath, renderer_->image(), error)) {
        log("RenderTexture: cannot save %s: %s", fullPath.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
