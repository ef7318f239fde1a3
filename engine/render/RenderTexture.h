#pragma once
// Draws nodes into an off-screen picture of a given size in points, and saves it as a PNG.
//
// A node is drawn in its own space: its content rectangle from (0, 0) lands on the picture from
// its bottom-left corner, one point to one point, wherever the node sits in its parent and
// however its parent and it are moved, scaled or turned (a node scaled to nothing has no own
// space to draw in and draws nothing). The picture starts transparent.
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/SoftwareRenderer.h"

namespace eng {

class Node;
class OffscreenDrawer;

class RenderTexture : public Ref {
public:
    // `scale` pixels per point. Null (logged) when the pixel size is not positive or above
    // kMaxImageSide, or the scale is not positive.
    static RenderTexture* create(float widthPoints, float heightPoints, float scale = 1.f);

    // Colour begin() clears to (straight alpha); (0, 0, 0, 0) unless set.
    void setClearColor(Color4B color) { renderer_->setClearColor(color); }
    Color4B getClearColor() const { return renderer_->getClearColor(); }

    // Clears the picture; then visit() draws nodes over one another until end(). Drawn by the
    // offscreen drawer when one is set (OffscreenDrawing.h), else by the software target.
    void begin();
    void visit(Node* node);
    void end();
    // begin(), visit(node), end().
    void render(Node* node);

    Size getSizeInPoints() const { return sizeInPoints_; }
    // RGBA8888, top row first, premultiplied alpha.
    const PixelBuffer& getImage() const { return renderer_->image(); }
    // Writes an RGBA PNG; false (logged) when it cannot.
    bool saveToFile(const std::string& fullPath) const;

private:
    RenderTexture() = default;
    Size sizeInPoints_;
    std::unique_ptr<SoftwareRenderer> renderer_;  // the software target, and the picture
    OffscreenDrawer* drawer_ = nullptr;  // between begin() and end(), when one draws
};

}  // namespace eng
