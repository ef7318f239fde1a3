#pragma once
// A rectangle of a texture that a sprite shows: its place in the texture (in pixels, origin
// top-left), whether it is stored rotated 90 degrees clockwise, and the untrimmed picture's
// size with the offset of the trimmed rectangle's centre from the untrimmed centre (y up).
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/textures/Texture.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated = false, Vec2 offset = Vec2(),
                               Size originalSize = Size());
    Texture* getTexture() const { return texture_.get(); }
    // The rectangle in the texture; for a rotated frame its size is the unrotated picture's.
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

private:
    SpriteFrame() = default;
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

inline SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                        Size originalSize) {
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    f->autorelease();
    return f;
}

}  // namespace eng
