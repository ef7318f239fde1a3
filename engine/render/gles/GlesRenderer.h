#pragma once
// The OpenGL ES 2.0 drawing backend (the phone's renderer). It draws into whatever framebuffer
// is bound when a frame begins and makes no EGL or window call: whoever owns the surface makes
// a context current on the calling thread (the game thread), sets the framebuffer's size, and
// presents the frame after endFrame().
//
// Pictures match the software target's: every texture is uploaded premultiplied and every quad
// blends as src + dst * (1 - a) with premultiplied vertex colour; clips are scissor rectangles
// over the same pixel centres. Consecutive quads that share texture and clip go out as one draw
// call from one vertex buffer reused frame to frame; a steady frame uploads no texture bytes and
// allocates nothing.
//
// When the context goes away (a phone sent to the background), contextLost() forgets every GL
// name without a GL call; restore(), in a newly current context, makes the program, buffers and
// every live texture again. Until then nothing is drawn.
#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/OffscreenDrawing.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/QuadRasterizer.h"
#include "engine/render/Renderer.h"
#include "engine/render/gles/GlesProgram.h"
#include "engine/render/gles/GlesTextureStore.h"

namespace eng {

// What one frame sent to the GPU.
struct GlesFrameStats {
    uint32_t quads = 0;
    uint32_t runs = 0;       // runs of quads sharing texture, blend and clip, in drawing order
    uint32_t drawCalls = 0;
    uint32_t textureBinds = 0;
    uint32_t vertices = 0;
    uint64_t textureBytesUploaded = 0;
    uint64_t vertexBytesUploaded = 0;
};

class GlesRenderer : public Renderer, public OffscreenDrawer {
public:
    // Needs a current OpenGL ES 2.0 (or later) context. Null, with one log line, when there is
    // none or it cannot build the shaders or buffers.
    static std::unique_ptr<GlesRenderer> create();
    // The same with other shaders (a failed compile is tested with these).
    static std::unique_ptr<GlesRenderer> create(const GlesShaderSources& shaders);
    // Deletes its GL objects when the context is still current and not lost.
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // The size of the framebuffer frames are drawn into, in pixels (the viewport at create()).
    void setFramebufferSize(int widthPixels, int heightPixels);
    int getFramebufferWidth() const { return frameW_; }
    int getFramebufferHeight() const { return frameH_; }
    // Pixels per design point; 0 (the default) fits the visible size into the framebuffer from
    // the bottom-left corner, as a screenshot does.
    void setPixelsPerPoint(float scale);
    // beginFrame clears to this colour (straight alpha); opaque black unless set.
    void setClearColor(Color4B color) { clearColor_ = color; }

    void beginFrame(Size visibleSize) override;
    void drawQuad(const Texture* texture, const Quad& quad) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void endFrame() override;

    // The framebuffer's picture as RGBA8888, top row first (premultiplied, as drawn). False when
    // the context is lost: the picture is then the clear colour.
    bool readPixels(PixelBuffer& out);
    // Draws into a framebuffer object with a texture of the picture's size and reads it back.
    bool drawOffscreen(PixelBuffer& picture, float pixelsPerPoint, const std::function<void(Renderer&)>& draw) override;

    // The context is gone: forget every GL name, make no GL call. A frame in progress is dropped.
    void contextLost();
    // In a newly current context: makes the program, buffers and every live texture again.
    // False (logged) when it cannot; nothing is drawn until a restore succeeds.
    bool restore();
    bool isContextLost() const { return lost_; }

    // Textures read from files drop their CPU pixels once uploaded (on by default); a software
    // target drawing the same textures needs this off.
    void setReleaseTexturePixels(bool on) { textures_.setReleasePixels(on); }
    // Textures larger than this a side (or than the context's limit) are drawn from a smaller copy.
    void setTextureSizeLimit(int texels);
    int getMaxTextureSize() const { return textures_.maxSide(); }

    // The last frame ended.
    const GlesFrameStats& getFrameStats() const { return lastStats_; }
    // Bytes of texture memory held on the GPU: every texture copy and the offscreen target.
    size_t getGpuTextureBytes() const { return textures_.gpuBytes() + offscreen_.bytes; }
    size_t getTextureCount() const { return textures_.size(); }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t color[4];
    };
    struct Batch {
        GLuint texture;
        PixelRect clip;
        uint32_t firstQuad, quadCount;
    };
    struct Offscreen {
        GLuint framebuffer = 0, texture = 0;
        int width = 0, height = 0;
        size_t bytes = 0;
    };

    explicit GlesRenderer(const GlesShaderSources& shaders);
    bool makeObjects();
    void deleteObjects();
    void applyState();
    void flush();
    void beginTarget(int w, int h, float scale, Size visible);
    PixelRect currentClip() const { return clips_.empty() ? PixelRect{0, 0, targetW_, targetH_} : clips_.back(); }
    bool prepareOffscreen(int w, int h);
    void readTarget(PixelBuffer& out, int w, int h);

    const GlesShaderSources shaders_;
    GlesTextureStore textures_;
    GLuint program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, white_ = 0;
    Offscreen offscreen_;
    int limit_ = 0;  // setTextureSizeLimit; 0: none

    int frameW_ = 1, frameH_ = 1;
    float fixedScale_ = 0.f;
    Color4B clearColor_{0, 0, 0, 255};

    // The target being drawn: the frame's framebuffer or the offscreen one.
    int targetW_ = 1, targetH_ = 1;
    float scale_ = 1.f;
    std::vector<PixelRect> clips_;
    std::vector<Vertex> vertices_;  // capacity for kMaxQuads, made once
    std::vector<Batch> batches_;
    uint32_t quadCount_ = 0;
    bool runStarted_ = false;  // the texture and clip of the quad drawn last in this target
    GLuint runTexture_ = 0;
    PixelRect runClip_;
    GLuint boundTexture_ = 0;
    bool boundKnown_ = false;
    PixelRect scissor_{-1, -1, -1, -1};
    std::vector<uint8_t> rowSwap_;

    GlesFrameStats stats_, lastStats_;
    bool lost_ = false;
    bool inFrame_ = false;
    bool warnedUnbalanced_ = false, warnedLostRead_ = false, warnedOffscreen_ = false;
};

}  // namespace eng
