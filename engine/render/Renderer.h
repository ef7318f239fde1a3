#pragma once
// The draw walk's target. Nodes describe what they look like; a backend turns it into pixels.
#include "engine/base/Geometry.h"

namespace eng {

class Texture;

// One textured (or plain-coloured when texture is null) quad in world space.
struct Quad {
    Vec2 corners[4];   // bottom-left, bottom-right, top-right, top-left
    Vec2 uv[4];        // texture coordinates in [0,1], origin top-left of the texture
    Color4B color;     // multiplied with the texel; alpha already includes the displayed opacity
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Size visibleSize) = 0;
    // Blending: a premultiplied texture (and its already premultiplied vertex colour) blends as
    // src + dst * (1 - a); straight alpha, and untextured quads, as src * a + dst * (1 - a).
    virtual void drawQuad(const Texture* texture, const Quad& quad) = 0;
    // Clipping rectangles nest: each one is intersected with the enclosing one. World space.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
};

}  // namespace eng
