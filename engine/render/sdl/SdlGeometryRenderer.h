#pragma once
// The draw walk onto an SDL renderer: every quad becomes two triangles of SDL_RenderGeometry
// with its vertex colour, from design points (origin bottom-left) to output pixels (origin
// top-left). Premultiplied textures blend as src + dst * (1 - a) through a custom blend mode;
// where the renderer offers none (the software one) they are stored and drawn with straight
// alpha instead, which gives the same picture. Clipping rectangles go to SDL_RenderSetClipRect.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlTextureStore.h"

struct SDL_Renderer;

namespace eng {

class SdlGeometryRenderer : public Renderer {
public:
    // Draws with `renderer`, which it does not own and which must outlive it.
    explicit SdlGeometryRenderer(SDL_Renderer* renderer);
    ~SdlGeometryRenderer() override;

    void beginFrame(Size visibleSize) override;
    void drawQuad(const Texture* texture, const Quad& quad) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    // Finishes the frame; presenting is the owner's business (see SdlWindowRenderer).
    void endFrame() override;

    // The renderer lost its textures (SDL_RENDER_DEVICE_RESET): they are made again on use.
    void dropTextures() { textures_.clear(); }
    bool blendsPremultiplied() const { return premultipliedBlend_; }
    const SdlTextureStore& textures() const { return textures_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    void applyClip();

    SDL_Renderer* renderer_;
    bool premultipliedBlend_ = false;
    SdlTextureStore textures_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    int outputHeight_ = 0;
    std::vector<Rect> clips_;  // world space, each already inside the one before
    bool clipEmpty_ = false;
    uint64_t frame_ = 0;
};

}  // namespace eng
