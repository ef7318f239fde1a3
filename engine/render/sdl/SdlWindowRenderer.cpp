#include "engine/render/sdl/SdlWindowRenderer.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace eng {

std::unique_ptr<SdlWindowRenderer> SdlWindowRenderer::open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("SdlWindowRenderer: no video: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_SHOWN);
    if (!window) {
        log("SdlWindowRenderer: cannot open a window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    bool accelerated = true;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        log("SdlWindowRenderer: no accelerated renderer (%s); drawing in software", SDL_GetError());
        accelerated = false;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        log("SdlWindowRenderer: cannot make a renderer: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::string driver = info.name ? info.name : "";
    if (accelerated && !(info.flags & SDL_RENDERER_ACCELERATED)) accelerated = false;
    return std::unique_ptr<SdlWindowRenderer>(new SdlWindowRenderer(window, renderer, accelerated, driver));
}

SdlWindowRenderer::SdlWindowRenderer(SDL_Window* window, SDL_Renderer* renderer, bool accelerated, std::string driver)
    : SdlGeometryRenderer(renderer), window_(window), owned_(renderer), accelerated_(accelerated),
      driver_(std::move(driver)) {}

SdlWindowRenderer::~SdlWindowRenderer() {
    // The textures go with the renderer; forget them first.
    dropTextures();
    SDL_DestroyRenderer(owned_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindowRenderer::endFrame() {
    SdlGeometryRenderer::endFrame();
    SDL_RenderPresent(owned_);
}

}  // namespace eng
