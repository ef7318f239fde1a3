/*
 * Draws a picture resized to the node's content size while its corners keep their proportions. The
 * frame and the cap insets are plain state, and computeQuads() derives the grid from them and the
 * content size on each draw, so there is no cache to refresh. It cuts the picture and the node
 * into three spans per axis and pairs them up, turning the rows over because picture y runs down
 * and node y runs up.
 */
#include "engine/nodes/NinePatchSprite.h"

#include <algorithm>

#include "engine/textures/FrameUV.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/VertexColor.h"

namespace eng {

namespace {

// Splits `total` into two fixed caps around a stretched middle. When the caps do not fit they
// shrink in proportion and the middle vanishes.
void layoutSpans(float capA, float capB, float total, float out[3]) {
    float caps = capA + capB;
    // Caps of 30 and 10 in a total of 20 are scaled by 0.5 to 15, 0 and 5. Without this the middle
    // would get a negative length.
    if (caps > total && caps > 0) {
        float k = total / caps;
        out[0] = capA * k;
        out[1] = 0;
        out[2] = capB * k;
        return;
    }
    out[0] = capA;
    out[1] = total - caps;
    out[2] = capB;
}

}  // namespace

NinePatchSprite::NinePatchSprite() = default;

bool NinePatchSprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

NinePatchSprite* NinePatchSprite::create() { return makeAutoreleased<NinePatchSprite>(); }

NinePatchSprite* NinePatchSprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(name), capInsets);
}

NinePatchSprite* NinePatchSprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    NinePatchSprite* sprite = makeAutoreleased<NinePatchSprite>();
    if (!sprite) return nullptr;
    sprite->setCapInsets(capInsets);
    if (frame) sprite->setSpriteFrame(frame);
    return sprite;
}

void NinePatchSprite::setSpriteFrame(SpriteFrame* frame) {
    frame_ = frame;
    // This replaces a size set earlier, so a caller who wants a stretched picture sets the content
    // size after the frame.
    setContentSize(frame ? frame->getRect().size : Size());
}

void NinePatchSprite::setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }

Rect NinePatchSprite::getCapInsets() const {
    if (!frame_) return capInsets_;
    const Size picture = frame_->getRect().size;
    // For a 90 by 60 picture the default centre is 30 by 20, starting at (30, 20).
    if (capInsets_.size.width <= 0 || capInsets_.size.height <= 0)
        return Rect(picture.width / 3, picture.height / 3, picture.width / 3, picture.height / 3);
    float x0 = std::clamp(capInsets_.minX(), 0.f, picture.width);
    float y0 = std::clamp(capInsets_.minY(), 0.f, picture.height);
    // The far edges are clamped from the near ones upwards, so the centre never gets a negative
    // size, even when the insets lie wholly outside the picture.
    float x1 = std::clamp(capInsets_.maxX(), x0, picture.width);
    float y1 = std::clamp(capInsets_.maxY(), y0, picture.height);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

std::vector<Quad> NinePatchSprite::computeQuads(const Affine& nodeToWorld) const {
    std::vector<Quad> quads;
    if (!frame_ || !frame_->getTexture()) return quads;
    const Size picture = frame_->getRect().size;
    const Rect centre = getCapInsets();
    // Picture spans: columns left to right, rows top to bottom (picture y runs down).
    const float srcX[4] = {0, centre.minX(), centre.maxX(), picture.width};
    const float srcY[4] = {0, centre.minY(), centre.maxY(), picture.height};
    // Node spans: columns left to right, rows bottom to top (node y runs up).
    float cols[3], rows[3];
    const Size size = getContentSize();
    layoutSpans(srcX[1], picture.width - srcX[2], size.width, cols);
    // Node rows start at the bottom, so the picture's bottom strip comes first. With a picture 30
    // high, a centre from y 5 to 20 and a node 50 high, the rows are 10, 35 and 5.
    layoutSpans(picture.height - srcY[2], srcY[1], size.height, rows);

    const Color4B color = vertexColorFor(getDisplayedColor(), getDisplayedOpacity(), frame_->getTexture());
    float y = 0;
    for (int row = 0; row < 3; ++row) {
        const int srcRow = 2 - row;  // the bottom node row shows the picture's bottom strip
        const float srcH = srcY[srcRow + 1] - srcY[srcRow];
        float x = 0;
        for (int col = 0; col < 3; ++col) {
            const float srcW = srcX[col + 1] - srcX[col];
            // Empty spans on either side are skipped, but x and y still advance below, so the
            // remaining cells keep their places.
            if (cols[col] > 0 && rows[row] > 0 && srcW > 0 && srcH > 0) {
                Quad q;
                q.corners[0] = nodeToWorld.apply({x, y});
                q.corners[1] = nodeToWorld.apply({x + cols[col], y});
                q.corners[2] = nodeToWorld.apply({x + cols[col], y + rows[row]});
                q.corners[3] = nodeToWorld.apply({x, y + rows[row]});
                frameCornerUVs(*frame_, Rect(srcX[col], srcY[srcRow], srcW, srcH), false, false, q.uv);
                q.color = color;
                quads.push_back(q);
            }
            x += cols[col];
        }
        y += rows[row];
    }
    return quads;
}

void NinePatchSprite::draw(Renderer& renderer, const Affine& nodeToWorld) {
    // frame_ can be dereferenced in the loop because computeQuads() returns no quads without a
    // frame and a texture.
    for (const Quad& q : computeQuads(nodeToWorld)) renderer.drawQuad(frame_->getTexture(), q);
}

}  // namespace eng
