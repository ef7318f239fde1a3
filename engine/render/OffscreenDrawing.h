#pragma once
// Pictures drawn away from the screen (screenshots, render textures) go to the backend that
// draws the screen when it offers to draw them (a GPU backend whose textures may hold the only
// copy of their pixels); otherwise the software target draws them.
#include <functional>

#include "engine/base/Geometry.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Renderer.h"

namespace eng {

class OffscreenDrawer {
public:
    virtual ~OffscreenDrawer() = default;
    // Draws over `picture` (premultiplied, top row first, its size in pixels; its pixels are the
    // starting content): `draw` gets a renderer whose world maps to the picture at
    // `pixelsPerPoint`, origin bottom-left, and the result is read back into `picture`.
    // False (the picture unchanged) when it cannot; the caller then draws it another way.
    virtual bool drawOffscreen(PixelBuffer& picture, float pixelsPerPoint, const std::function<void(Renderer&)>& draw) = 0;
};

// The drawer screenshots and render textures use; null (the default): the software target.
void setOffscreenDrawer(OffscreenDrawer* drawer);
OffscreenDrawer* offscreenDrawer();

}  // namespace eng
