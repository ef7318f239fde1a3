#pragma once
// The desktop window drawn by the OpenGL ES 2.0 renderer: an SDL window with an OpenGL ES 2.0
// context (8-bit RGBA, 24-bit depth, 8-bit stencil, as a phone's surface), shown at every
// frame's end.
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/gles/GlesRenderer.h"

struct SDL_Window;

namespace eng {

class SdlGlesWindow : public Renderer {
public:
    // A window of `width` x `height` pixels; null, with the reason logged, when SDL gives no
    // OpenGL ES 2.0 context or the renderer cannot start in it.
    static std::unique_ptr<SdlGlesWindow> open(const std::string& title, int width, int height);
    ~SdlGlesWindow() override;
    SdlGlesWindow(const SdlGlesWindow&) = delete;
    SdlGlesWindow& operator=(const SdlGlesWindow&) = delete;

    void beginFrame(Size visibleSize) override;
    void drawQuad(const Texture* texture, const Quad& quad) override { renderer_->drawQuad(texture, quad); }
    void pushClip(const Rect& worldRect) override { renderer_->pushClip(worldRect); }
    void popClip() override { renderer_->popClip(); }
    void endFrame() override;

    SDL_Window* window() const { return window_; }
    GlesRenderer& renderer() { return *renderer_; }
    // "OpenGL ES 2.0 renderer on <GL_RENDERER> (<GL_VERSION>)".
    const std::string& description() const { return description_; }

private:
    SdlGlesWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    std::unique_ptr<GlesRenderer> renderer_;
    std::string description_;
};

}  // namespace eng
