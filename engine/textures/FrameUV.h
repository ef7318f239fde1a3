#pragma once
// Texture coordinates of a sprite frame's picture, taking its stored rotation into account.
#include "engine/base/Geometry.h"
#include "engine/textures/SpriteFrame.h"

namespace eng {

// UVs (origin top-left of the texture) for the four corners of a quad that shows the part `sub`
// of the frame's picture. `sub` is in picture pixels, origin top-left, y down, as the picture is
// seen (unrotated). Corner order is the quad's: bottom-left, bottom-right, top-right, top-left.
// Flipping mirrors the part left-right or top-bottom.
void frameCornerUVs(const SpriteFrame& frame, const Rect& sub, bool flipX, bool flipY, Vec2 uv[4]);

}  // namespace eng
