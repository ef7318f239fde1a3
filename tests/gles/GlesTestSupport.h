#pragma once
// A windowless OpenGL ES context for the renderer's tests, and both renderers drawing the same
// calls into pictures of the same size.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/PixelMath.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/egl/EglOffscreenContext.h"
#include "engine/render/gles/GlesRenderer.h"

namespace glestest {

using DrawCalls = std::function<void(eng::Renderer&)>;

inline eng::PixelBuffer drawSoftware(int w, int h, float scale, const DrawCalls& draw) {
    eng::SoftwareRenderer r(w, h, scale);
    r.beginFrame(eng::Size(float(w) / scale, float(h) / scale));
    draw(r);
    r.endFrame();
    return r.image();
}

// Drawn as a frame into the context's own framebuffer (sized w x h).
inline eng::PixelBuffer drawFrame(eng::GlesRenderer& r, int w, int h, float scale, const DrawCalls& draw) {
    r.setFramebufferSize(w, h);
    r.setPixelsPerPoint(scale);
    r.beginFrame(eng::Size(float(w) / scale, float(h) / scale));
    draw(r);
    r.endFrame();
    eng::PixelBuffer out;
    r.readPixels(out);
    return out;
}

// Drawn through the renderer's framebuffer object over an opaque black picture.
inline eng::PixelBuffer drawOffscreen(eng::GlesRenderer& r, int w, int h, float scale, const DrawCalls& draw) {
    eng::PixelBuffer out(w, h);
    out.fill(eng::Color4B(0, 0, 0, 255));
    EXPECT_TRUE(r.drawOffscreen(out, scale, draw));
    return out;
}

}  // namespace glestest
