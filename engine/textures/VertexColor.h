#pragma once
// The colour a quad carries for a node's displayed colour and opacity.
//
// Straight-alpha textures get (r, g, b, a) as they are; backends blend them as
// src * a + dst * (1 - a). Premultiplied textures get (r*a, g*a, b*a, a), so that the texel
// times the vertex colour stays premultiplied; backends must blend those as
// src + dst * (1 - a), i.e. without multiplying by alpha again (Texture::hasPremultipliedAlpha
// tells them which). Quads without a texture use straight alpha.
#include "engine/base/Geometry.h"
#include "engine/textures/Texture.h"

namespace eng {

inline Color4B vertexColorFor(const Color3B& color, uint8_t opacity, const Texture* texture) {
    if (texture && texture->hasPremultipliedAlpha()) {
        auto mul = [opacity](uint8_t c) { return static_cast<uint8_t>((unsigned(c) * opacity + 127) / 255); };
        return {mul(color.r), mul(color.g), mul(color.b), opacity};
    }
    return {color.r, color.g, color.b, opacity};
}

}  // namespace eng
