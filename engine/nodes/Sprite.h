#pragma once
// A picture node: shows one sprite frame (a rectangle of a texture, possibly trimmed and stored
// rotated in its atlas), optionally mirrored. Its content size is the frame's untrimmed size and
// its anchor the centre.
#include <string>

#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"
#include "engine/textures/SpriteFrame.h"

namespace eng {

class Sprite : public Node {
public:
    // An empty sprite: no picture, size 0 until given a frame.
    static Sprite* create();
    // The whole image file (through the texture cache); null when it cannot be loaded.
    static Sprite* create(const std::string& imageFile);
    // The whole texture; an empty sprite for null.
    static Sprite* createWithTexture(Texture* texture);
    // An empty sprite for null.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The frame from the sprite-frame cache. A missing name gives an empty sprite (the cache logs
    // it), so a layout with a missing picture still builds.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    bool init() override;

    // Shows `frame` (null: nothing) and takes its untrimmed size as content size.
    void setSpriteFrame(SpriteFrame* frame);
    // A missing name is logged by the cache and keeps the current picture.
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // Shows the whole texture (null: nothing).
    void setTexture(Texture* texture);
    Texture* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // The quad this sprite draws under `nodeToWorld`; false when it has nothing to draw.
    bool computeQuad(const Affine& nodeToWorld, Quad& quad) const;
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

private:
    RefPtr<SpriteFrame> frame_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace eng
