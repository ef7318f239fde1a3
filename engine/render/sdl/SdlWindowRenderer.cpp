/*
 * Opens a desktop window, settles once in open() who draws its frames, and then sends each draw
 * call down that route. When raster_ is set, quads and clips go to the engine's rasteriser and
 * endFrame() copies its picture through frame_ to the window; otherwise the SdlGeometryRenderer
 * base draws them with the SDL renderer. No method here changes raster_ between open() and
 * destruction, so a frame's calls all reach the same drawer. Each frame runs beginFrame(), then
 * quads and balanced clips, then endFrame(), which presents it.
 */
#include "engine/render/sdl/SdlWindowRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/render/SoftwareRenderer.h"

namespace eng {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// The OpenGL renderer's name behind an SDL renderer of the "opengl" family; "" for others.
std::string glRendererName(const std::string& driver) {
    // A prefix test, so "opengles2" counts as well as "opengl".
    if (driver.rfind("opengl", 0) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned);
    // glGetString answers for the GL context current on this thread, so this is asked straight
    // after SDL has created its renderer. A missing function or a null answer both end as "".
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Mesa's software rasterisers name themselves so.
bool isSoftwareGl(std::string name) {
    // Lower case on both sides makes "Software Rasterizer" match the last entry below. The
    // unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(software) != std::string::npos) return true;
    // An empty name ends here too, so a driver outside the OpenGL family is never taken for a
    // software rasteriser.
    return false;
}

// The zeroed info leaves the name null if SDL cannot fill it in, and the result is then "".
std::string driverOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    return info.name ? info.name : "";
}

}  // namespace

std::unique_ptr<SdlWindowRenderer> SdlWindowRenderer::open(const std::string& title, int width, int height,
                                                           Drawing drawing) {
    // SDL counts these starts, so each path after this one has to give back exactly one: the
    // failure branches do it by hand, the destructor does it for a window that was opened.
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
    std::string passedOver;  // an accelerated renderer that turned out to draw in software
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        const std::string driver = driverOf(renderer);
        const std::string gl = glRendererName(driver);
        const std::string named = gl.empty() ? driver : driver + " on " + gl;
        // Both tests are needed: a software OpenGL still carries SDL's accelerated flag, and just
        // the GL name gives it away.
        if ((info.flags & SDL_RENDERER_ACCELERATED) && !isSoftwareGl(gl))
            return std::unique_ptr<SdlWindowRenderer>(new SdlWindowRenderer(window, renderer, true, named));
        passedOver = named;
        // SDL allows one renderer per window, so this one must go before the software renderer can
        // be created below. With Drawing::Geometry it stays and is used, though reported as not
        // accelerated.
        if (drawing == Drawing::Automatic) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    const bool rasterise = drawing == Drawing::Automatic;
    // Left to itself, SDL may show a software renderer's pictures through OpenGL, which is the
    // software rasteriser passed over above: the window's own pixels (shared memory on X11) then.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        log("SdlWindowRenderer: cannot make a renderer: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::string description = driverOf(renderer);
    if (rasterise) description = "the engine's software rasteriser, shown by SDL's " + description + " renderer";
    // With "software" showing the picture and "opengl on llvmpipe" passed over, this reads: the
    // engine's software rasteriser, shown by SDL's software renderer (opengl on llvmpipe draws in
    // software too).
    if (!passedOver.empty()) description += " (" + passedOver + " draws in software too)";
    // From here the object owns the window, the renderer and the video start, so no later path
    // releases them by hand.
    std::unique_ptr<SdlWindowRenderer> result(new SdlWindowRenderer(window, renderer, false, description));
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // The size is the renderer's output in pixels, which need not equal the requested window size.
    // A refusal is not fatal: raster_ stays null, so every draw call falls through to the SDL
    // geometry route, and the description is corrected to match.
    if (rasterise && !result->startRasterising(w, h)) {
        log("SdlWindowRenderer: cannot show rasterised frames (%s); drawing through SDL", SDL_GetError());
        result->description_ = driverOf(renderer);
    }
    return result;
}

// Takes over the window, the renderer and one start of the video subsystem. The base class draws
// with the same renderer, but this class destroys it.
SdlWindowRenderer::SdlWindowRenderer(SDL_Window* window, SDL_Renderer* renderer, bool accelerated, std::string description)
    : SdlGeometryRenderer(renderer), window_(window), owned_(renderer), accelerated_(accelerated),
      description_(std::move(description)) {}

// Tears down in dependency order: textures before the renderer that made them, the renderer before
// its window, and the video subsystem last.
SdlWindowRenderer::~SdlWindowRenderer() {
    raster_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    // The textures go with the renderer; forget them first.
    dropTextures();
    SDL_DestroyRenderer(owned_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// raster_ is created last because the other methods test it to choose their route; it must not
// exist without a frame_ to show its picture.
bool SdlWindowRenderer::startRasterising(int width, int height) {
    frame_ = SDL_CreateTexture(owned_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!frame_) return false;
    // The picture covers the whole output, so it replaces what is there instead of blending with
    // it.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    raster_ = std::make_unique<SoftwareRenderer>(width, height);
    return true;
}

void SdlWindowRenderer::beginFrame(Size visibleSize) {
    if (!raster_) {
        SdlGeometryRenderer::beginFrame(visibleSize);
        return;
    }
    // The scale comes from the height alone: 720 pixels high showing 480 points gives 1.5 pixels
    // per point. A height of 0 skips the division and leaves the earlier scale in place.
    if (visibleSize.height > 0) raster_->setPixelsPerPoint(float(raster_->getPixelsHigh()) / visibleSize.height);
    raster_->beginFrame(visibleSize);
}

void SdlWindowRenderer::drawQuad(const Texture* texture, const Quad& quad) {
    if (raster_)
        raster_->drawQuad(texture, quad);
    else
        SdlGeometryRenderer::drawQuad(texture, quad);
}

void SdlWindowRenderer::pushClip(const Rect& worldRect) {
    if (raster_)
        raster_->pushClip(worldRect);
    else
        SdlGeometryRenderer::pushClip(worldRect);
}

void SdlWindowRenderer::popClip() {
    if (raster_)
        raster_->popClip();
    else
        SdlGeometryRenderer::popClip();
}

void SdlWindowRenderer::endFrame() {
    if (!raster_) {
        SdlGeometryRenderer::endFrame();
        SDL_RenderPresent(owned_);
        return;
    }
    raster_->endFrame();
    // The frame is opaque (cleared to opaque black), so its premultiplied pixels are its colours.
    const PixelBuffer& picture = raster_->image();
    // The last argument is the row length in bytes, four per pixel: 640 pixels make 2560. The
    // picture and frame_ were created with the same size, which this copy relies on.
    SDL_UpdateTexture(frame_, nullptr, picture.rgba.data(), picture.width * 4);
    SDL_RenderCopy(owned_, frame_, nullptr, nullptr);
    SDL_RenderPresent(owned_);
}

}  // namespace eng
