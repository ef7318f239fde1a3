#pragma once
// The desktop window: an SDL window with an accelerated renderer where there is one, the
// software renderer otherwise, drawn by the SDL geometry renderer and shown at every frame's end.
#include <memory>
#include <string>

#include "engine/render/sdl/SdlGeometryRenderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class SdlWindowRenderer : public SdlGeometryRenderer {
public:
    // A window of `width` x `height` pixels; null, with the reason logged, when none can be opened.
    static std::unique_ptr<SdlWindowRenderer> open(const std::string& title, int width, int height);
    ~SdlWindowRenderer() override;

    void endFrame() override;

    SDL_Window* window() const { return window_; }
    bool isAccelerated() const { return accelerated_; }
    // The name of the SDL render driver in use ("opengl", "software", ...).
    const std::string& driverName() const { return driver_; }

private:
    SdlWindowRenderer(SDL_Window* window, SDL_Renderer* renderer, bool accelerated, std::string driver);
    SDL_Window* window_;
    SDL_Renderer* owned_;
    bool accelerated_;
    std::string driver_;
};

}  // namespace eng
