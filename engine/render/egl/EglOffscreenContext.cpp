/*
 * Builds an OpenGL ES 2.0 context that needs no window. create() opens and initialises a display,
 * picks a configuration, makes the context and, where it can, a pbuffer, then makes the result
 * current on the calling thread. Each handle is stored in the object as soon as it exists, so an
 * early return lets the destructor undo just what was made. A null surface is a valid outcome:
 * makeCurrent() then binds the context without one.
 */
#include "engine/render/egl/EglOffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/base/Log.h"

namespace eng {

namespace {

// Matches whole names in a space-separated list, since one extension name can be the start of
// another: "EGL_KHR_surfaceless" is found inside "EGL_KHR_surfaceless_context" but turned down
// because '_' follows it. A null list, which EGL returns when a query fails, counts as having no
// extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

// Mesa's surfaceless platform needs no window system; otherwise the default display.
EGLDisplay openDisplay(std::string& which) {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        // A missing entry point, a refused display or a failed initialisation falls through to the
        // default display; `which` is written only on success.
        if (getPlatformDisplay) {
            EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) {
                which = "surfaceless";
                return display;
            }
        }
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) {
        which = "default";
        return display;
    }
    return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::create(int widthPixels, int heightPixels) {
    if (widthPixels < 1 || heightPixels < 1) {
        log("EglOffscreenContext: unusable size %dx%d", widthPixels, heightPixels);
        return nullptr;
    }
    std::string which;
    EGLDisplay display = openDisplay(which);
    if (display == EGL_NO_DISPLAY) {
        log("EglOffscreenContext: no EGL display (EGL error 0x%04x)", unsigned(eglGetError()));
        return nullptr;
    }
    std::unique_ptr<EglOffscreenContext> ctx(new EglOffscreenContext());
    // Set before anything else can fail: the destructor does nothing while display_ is null, so a
    // context made below would otherwise outlive a failed create().
    ctx->display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        log("EglOffscreenContext: the display offers no OpenGL ES");
        return nullptr;
    }
    // 8-bit RGBA with depth and stencil, as the phone's surface asks for.
    const EGLint withPbuffer[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                  EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                  EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    const EGLint anySurface[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                 EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count has to be tested too. The
    // second list, which drops the pbuffer, depth and stencil demands, is tried only after the
    // first finds nothing.
    bool pbuffer = eglChooseConfig(display, withPbuffer, &config, 1, &count) && count > 0;
    if (!pbuffer && !(eglChooseConfig(display, anySurface, &config, 1, &count) && count > 0)) {
        log("EglOffscreenContext: no RGBA8888 OpenGL ES 2.0 configuration on the %s display", which.c_str());
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    ctx->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (ctx->context_ == EGL_NO_CONTEXT) {
        ctx->context_ = nullptr;
        log("EglOffscreenContext: cannot create an OpenGL ES 2.0 context (EGL error 0x%04x)", unsigned(eglGetError()));
        return nullptr;
    }
    if (pbuffer) {
        const EGLint size[] = {EGL_WIDTH, widthPixels, EGL_HEIGHT, heightPixels, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display, config, size);
        // A failed pbuffer is not yet an error: surface_ stays null and the extension test below
        // decides whether the context can do without it.
        if (surface != EGL_NO_SURFACE) ctx->surface_ = surface;
    }
    if (!ctx->surface_ && !hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        log("EglOffscreenContext: the %s display makes neither a pbuffer nor a context without a surface", which.c_str());
        return nullptr;
    }
    // Without a surface there is no default framebuffer to measure, so the requested size is
    // reported as 0 x 0.
    ctx->width_ = ctx->surface_ ? widthPixels : 0;
    ctx->height_ = ctx->surface_ ? heightPixels : 0;
    ctx->description_ = which + (ctx->surface_ ? ", pbuffer" : ", no surface");
    if (!ctx->makeCurrent()) return nullptr;
    return ctx;
}

EglOffscreenContext::~EglOffscreenContext() {
    if (!display_) return;
    // EGL puts off destroying a context while it is current, so it is released first; a different
    // context current on this thread is left alone.
    if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, surface_);
    if (context_) eglDestroyContext(display_, context_);
    // The display stays initialised: other contexts of the process may share it (EGL counts no
    // initialisations, so terminating here would end theirs too).
}

bool EglOffscreenContext::makeCurrent() {
    // The same surface serves for drawing and reading, so glReadPixels sees what was drawn.
    EGLSurface surface = surface_ ? surface_ : EGL_NO_SURFACE;
    if (!eglMakeCurrent(display_, surface, surface, context_)) {
        log("EglOffscreenContext: cannot make the context current (EGL error 0x%04x)", unsigned(eglGetError()));
        return false;
    }
    return true;
}

void EglOffscreenContext::releaseCurrent() {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

}  // namespace eng
