#pragma once
// The desktop window, shown at every frame's end. Where SDL has a renderer in graphics hardware
// the draw walk goes to it through the SDL geometry renderer. Where it has none, or where its
// OpenGL is itself a software rasteriser (llvmpipe, softpipe, swrast: dozens of threads for a
// few hundred quads), the engine's own software renderer draws the frame into memory and SDL's
// software renderer only shows that picture; the window then looks as the screenshots do.
#include <memory>
#include <string>

#include "engine/render/sdl/SdlGeometryRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class SoftwareRenderer;

class SdlWindowRenderer : public SdlGeometryRenderer {
public:
    enum class Drawing {
        Automatic,  // as above
        Geometry,   // always through SDL's renderers, accelerated or not
    };

    // A window of `width` x `height` pixels; null, with the reason logged, when none can be opened.
    static std::unique_ptr<SdlWindowRenderer> open(const std::string& title, int width, int height,
                                                   Drawing drawing = Drawing::Automatic);
    ~SdlWindowRenderer() override;

    void beginFrame(Size visibleSize) override;
    void drawQuad(const Texture* texture, const Quad& quad) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void endFrame() override;

    SDL_Window* window() const { return window_; }
    bool isAccelerated() const { return accelerated_; }
    // What draws the window, in words: the SDL render driver ("opengl", "software", ...), the
    // OpenGL renderer where there is one, and whether the engine's own rasteriser draws.
    const std::string& description() const { return description_; }

private:
    SdlWindowRenderer(SDL_Window* window, SDL_Renderer* renderer, bool accelerated, std::string description);
    // The engine's rasteriser and the texture its picture goes through; false when SDL refuses it.
    bool startRasterising(int width, int height);

    SDL_Window* window_;
    SDL_Renderer* owned_;
    bool accelerated_;
    std::string description_;
    std::unique_ptr<SoftwareRenderer> raster_;  // set when the engine draws the frames
    SDL_Texture* frame_ = nullptr;              // the picture raster_ draws, shown each frame
};

}  // namespace eng
