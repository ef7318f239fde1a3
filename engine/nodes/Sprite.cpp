/*
 * Shows a sprite frame as a single quad. Whole textures are first wrapped in a frame of their full
 * size, so files, textures and named frames share one path through setSpriteFrame, which also sets
 * the content size. When drawn, computeQuad works out corners, texture coordinates and tint, and
 * nothing is submitted if it returns false.
 */
#include "engine/nodes/Sprite.h"

#include "engine/textures/FrameUV.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "engine/textures/VertexColor.h"

namespace eng {

namespace {

Sprite* makeSprite(SpriteFrame* frame) {
    Sprite* sprite = makeAutoreleased<Sprite>();
    // A null frame still yields a sprite, just one with nothing to draw.
    if (sprite && frame) sprite->setSpriteFrame(frame);
    return sprite;
}

SpriteFrame* wholeTextureFrame(Texture* texture) {
    if (!texture) return nullptr;
    return SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize()));
}

}  // namespace

Sprite::Sprite() = default;

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Sprite* Sprite::create() { return makeSprite(nullptr); }

Sprite* Sprite::create(const std::string& imageFile) {
    Texture* texture = TextureCache::instance().addImage(imageFile);
    // Unlike the other factories, a failed image load returns null instead of an empty sprite.
    return texture ? makeSprite(wholeTextureFrame(texture)) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) { return makeSprite(wholeTextureFrame(texture)); }

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) { return makeSprite(frame); }

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite(SpriteFrameCache::instance().getSpriteFrameByName(name));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    frame_ = frame;
    // The untrimmed size is used, so anchor and layout do not shift between frames trimmed
    // differently.
    setContentSize(frame ? frame->getOriginalSize() : Size());
}

void Sprite::setSpriteFrame(const std::string& name) {
    // A name that finds no frame leaves the current one in place.
    if (SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name)) setSpriteFrame(frame);
}

void Sprite::setTexture(Texture* texture) { setSpriteFrame(wholeTextureFrame(texture)); }

bool Sprite::computeQuad(const Affine& nodeToWorld, Quad& quad) const {
    if (!frame_ || !frame_->getTexture()) return false;
    const Size picture = frame_->getRect().size;  // the trimmed part as shown
    const Size original = frame_->getOriginalSize();
    if (picture.width <= 0 || picture.height <= 0) return false;
    // The trimmed part sits at the untrimmed centre plus the offset; mirroring mirrors the offset.
    Vec2 offset = frame_->getOffset();
    if (flippedX_) offset.x = -offset.x;
    if (flippedY_) offset.y = -offset.y;
    // For a 100x100 original, a 60x40 picture and offset (10, 5), x runs from 30 to 90 and y from
    // 35 to 75. Flipped in x, the offset becomes -10 and x runs from 10 to 70, the mirror image
    // about the centre at 50.
    const float x0 = (original.width - picture.width) * 0.5f + offset.x;
    const float y0 = (original.height - picture.height) * 0.5f + offset.y;
    const float x1 = x0 + picture.width, y1 = y0 + picture.height;
    quad.corners[0] = nodeToWorld.apply({x0, y0});
    quad.corners[1] = nodeToWorld.apply({x1, y0});
    quad.corners[2] = nodeToWorld.apply({x1, y1});
    quad.corners[3] = nodeToWorld.apply({x0, y1});
    // The corners keep their order when flipped; the flags go to the texture coordinates instead.
    frameCornerUVs(*frame_, Rect(Vec2(), picture), flippedX_, flippedY_, quad.uv);
    quad.color = vertexColorFor(getDisplayedColor(), getDisplayedOpacity(), frame_->getTexture());
    return true;
}

void Sprite::draw(Renderer& renderer, const Affine& nodeToWorld) {
    Quad quad;
    if (computeQuad(nodeToWorld, quad)) renderer.drawQuad(frame_->getTexture(), quad);
}

}  // namespace eng
