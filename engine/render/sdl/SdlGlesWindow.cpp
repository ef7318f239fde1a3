/*
 * Opens an SDL window with an OpenGL ES context and passes the drawing calls on to a GlesRenderer
 * that lives in it. open() builds up video, window, context and renderer in that order, and the
 * destructor takes them down in reverse, also for a window only partly built.
 */
#include "engine/render/sdl/SdlGlesWindow.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace eng {

namespace {

std::string glString(GLenum name) {
    // glGetString returns null on an error, and a std::string must not be built from null.
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "?";
}

}  // namespace

std::unique_ptr<SdlGlesWindow> SdlGlesWindow::open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("SdlGlesWindow: no video: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlGlesWindow> w(new SdlGlesWindow());
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
    if (!w->window_) {
        log("SdlGlesWindow: cannot open a window with OpenGL ES: %s", SDL_GetError());
        // The destructor quits the subsystem only when there is a window, so this path has to do
        // it itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        log("SdlGlesWindow: no OpenGL ES 2.0 context: %s", SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    SDL_GL_SetSwapInterval(0);  // the host paces its frames itself
    w->renderer_ = GlesRenderer::create();
    // Returning destroys w, whose destructor frees the context, the window and the subsystem.
    if (!w->renderer_) return nullptr;
    w->description_ = "OpenGL ES 2.0 renderer on " + glString(GL_RENDERER) + " (" + glString(GL_VERSION) + ")";
    return w;
}

SdlGlesWindow::~SdlGlesWindow() {
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();  // its GL objects go while their context is current
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlGlesWindow::beginFrame(Size visibleSize) {
    // Asked at every frame, in pixels, so the renderer follows a change of the drawable's size.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    renderer_->setFramebufferSize(w, h);
    renderer_->beginFrame(visibleSize);
}

void SdlGlesWindow::endFrame() {
    renderer_->endFrame();
    SDL_GL_SwapWindow(window_);
}

}  // namespace eng
