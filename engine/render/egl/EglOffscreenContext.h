#pragma once
// An OpenGL ES 2.0 context with no window, for headless drawing, tests and the phone stand-in:
// on Mesa's surfaceless platform when it is there (else the default display), with a pbuffer
// of the given size as its default framebuffer (or no surface at all when the display offers
// no pbuffer but can make a context current without one). Made current on the creating thread.
#include <memory>
#include <string>

namespace eng {

class EglOffscreenContext {
public:
    // Null, with one log line saying why, when no such context can be made.
    static std::unique_ptr<EglOffscreenContext> create(int widthPixels = 16, int heightPixels = 16);
    // Releases the context from the calling thread and destroys it (and its display's use).
    ~EglOffscreenContext();
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    // Makes the context current on the calling thread; false (logged) when it cannot.
    bool makeCurrent();
    // Leaves no context current on the calling thread.
    void releaseCurrent();

    // "surfaceless" or "default" display; "pbuffer" or "no surface".
    const std::string& description() const { return description_; }
    bool hasSurface() const { return surface_ != nullptr; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

private:
    EglOffscreenContext() = default;
    void* display_ = nullptr;  // EGLDisplay, EGLContext, EGLSurface: kept opaque so that
    void* context_ = nullptr;  // users need no EGL header
    void* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    std::string description_;
};

}  // namespace eng
