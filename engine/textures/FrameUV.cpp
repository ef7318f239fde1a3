#include "engine/textures/FrameUV.h"

#include <utility>

namespace eng {

namespace {

// Texture pixel of the picture point (px, py). A rotated frame is stored a quarter turn
// clockwise: the picture's top edge runs down the stored block's right edge, so the picture
// point (px, py) sits at (h - py, px) inside the block.
Vec2 texturePoint(const SpriteFrame& frame, float px, float py) {
    const Rect& r = frame.getRect();
    if (frame.isRotated()) return {r.origin.x + r.size.height - py, r.origin.y + px};
    return {r.origin.x + px, r.origin.y + py};
}

}  // namespace

void frameCornerUVs(const SpriteFrame& frame, const Rect& sub, bool flipX, bool flipY, Vec2 uv[4]) {
    const Texture* texture = frame.getTexture();
    float tw = texture ? float(texture->getPixelsWide()) : 1.f;
    float th = texture ? float(texture->getPixelsHigh()) : 1.f;
    float left = sub.minX(), right = sub.maxX();
    float top = sub.minY(), bottom = sub.maxY();
    if (flipX) std::swap(left, right);
    if (flipY) std::swap(top, bottom);
    const Vec2 corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    for (int i = 0; i < 4; ++i) {
        Vec2 t = texturePoint(frame, corners[i].x, corners[i].y);
        uv[i] = {t.x / tw, t.y / th};
    }
}

}  // namespace eng
