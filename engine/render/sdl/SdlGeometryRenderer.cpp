/*
 * Draws quads through SDL_RenderGeometry using state set up for each frame. beginFrame() computes
 * the scale from points to pixels and empties the clip stack, so it must run before drawing or
 * clipping. Clips stay in world space, and applyClip() maps the top one to pixels after each push
 * or pop. Support for the premultiplied blend mode is probed once at construction, and both the
 * texture store and the vertex colours follow that answer. endFrame() frees texture copies that
 * have long gone undrawn.
 */
#include "engine/render/sdl/SdlGeometryRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/textures/Texture.h"

namespace eng {

namespace {

// How long a texture copy may go undrawn before it is taken for gone: ten seconds at 60 Hz.
constexpr uint64_t kTextureMaxAge = 600;

SDL_BlendMode premultipliedBlendMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Whether `renderer` takes the premultiplied blend mode on a texture.
bool supportsPremultipliedBlend(SDL_Renderer* renderer) {
    SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!probe) return false;
    const bool ok = SDL_SetTextureBlendMode(probe, premultipliedBlendMode()) == 0;
    SDL_DestroyTexture(probe);
    // A refused blend mode is an expected answer, so its message must not linger for a later
    // SDL_GetError().
    SDL_ClearError();
    return ok;
}

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Disjoint rectangles give size 0 instead of a negative one, which applyClip() then treats as
    // an empty clip.
    return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

// A premultiplied vertex colour as straight alpha, for the straight-alpha fallback.
SDL_Color straightColor(Color4B c) {
    if (c.a == 0 || c.a == 255) return {c.r, c.g, c.b, c.a};
    // Rounds to nearest: 64 at alpha 128 becomes (16320 + 64) / 128 = 128. The cap matters where a
    // colour exceeds its alpha.
    auto div = [a = unsigned(c.a)](uint8_t v) { return Uint8(std::min(255u, (unsigned(v) * 255u + a / 2) / a)); };
    return {div(c.r), div(c.g), div(c.b), c.a};
}

}  // namespace

// premultipliedBlend_ is declared before textures_, so the probe has already run when the store is
// told whether to keep straight alpha.
SdlGeometryRenderer::SdlGeometryRenderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      premultipliedBlend_(supportsPremultipliedBlend(renderer)),
      textures_(renderer, !premultipliedBlend_) {
    textures_.setPremultipliedBlend(int(premultipliedBlendMode()));
}

SdlGeometryRenderer::~SdlGeometryRenderer() = default;

void SdlGeometryRenderer::beginFrame(Size visibleSize) {
    ++frame_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    outputHeight_ = h;
    scaleX_ = visibleSize.width > 0 ? float(w) / visibleSize.width : 1.f;
    scaleY_ = visibleSize.height > 0 ? float(h) / visibleSize.height : 1.f;
    clips_.clear();
    clipEmpty_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Quads without a texture blend by this mode; textured ones use the mode set on their SDL
    // texture.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void SdlGeometryRenderer::drawQuad(const Texture* texture, const Quad& quad) {
    if (clipEmpty_ || quad.color.a == 0) return;
    SDL_Texture* sdl = nullptr;
    if (texture) {
        sdl = textures_.get(texture, frame_);
        if (!sdl) return;
    }
    const bool straighten = texture && texture->hasPremultipliedAlpha() && !premultipliedBlend_;
    const SDL_Color color = straighten ? straightColor(quad.color)
                                       : SDL_Color{quad.color.r, quad.color.g, quad.color.b, quad.color.a};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        // With a scale of 2 and an output 640 pixels high, y = 100 lands at 640 - 200 = 440.
        v[i].position = SDL_FPoint{quad.corners[i].x * scaleX_, float(outputHeight_) - quad.corners[i].y * scaleY_};
        v[i].color = color;
        v[i].tex_coord = SDL_FPoint{quad.uv[i].x, quad.uv[i].y};
    }
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    if (SDL_RenderGeometry(renderer_, sdl, v, 4, kIndices, 6) != 0) {
        static bool reported = false;
        if (!reported) log("SdlGeometryRenderer: SDL_RenderGeometry failed: %s", SDL_GetError());
        reported = true;
    }
}

void SdlGeometryRenderer::pushClip(const Rect& worldRect) {
    clips_.push_back(clips_.empty() ? worldRect : intersect(clips_.back(), worldRect));
    applyClip();
}

void SdlGeometryRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlGeometryRenderer::applyClip() {
    clipEmpty_ = false;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& r = clips_.back();
    // Edges are rounded, not sizes, so clips that share an edge meet without a gap: 10.4 to 20.6
    // at scale 1 becomes 10 to 21.
    const int x0 = int(std::lround(r.minX() * scaleX_));
    const int x1 = int(std::lround(r.maxX() * scaleX_));
    const int y0 = int(std::lround(float(outputHeight_) - r.maxY() * scaleY_));
    const int y1 = int(std::lround(float(outputHeight_) - r.minY() * scaleY_));
    if (x1 <= x0 || y1 <= y0) {
        // SDL keeps its previous clip rectangle here, so drawQuad() must skip every quad until the
        // clip changes.
        clipEmpty_ = true;
        return;
    }
    const SDL_Rect pixels{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &pixels);
}

void SdlGeometryRenderer::endFrame() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    textures_.evictOlderThan(frame_, kTextureMaxAge);
}

}  // namespace eng
