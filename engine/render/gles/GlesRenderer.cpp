/*
 * Collects quads as vertices in a CPU array and sends them to GL in batches. beginFrame() sets up
 * the target through beginTarget() and applyState(); drawQuad() drops what cannot show and appends
 * the rest; flush() uploads the vertices and issues one draw call a batch, when the arrays are
 * full, when the frame ends or pixels are read, and on both sides of an offscreen drawing.
 * boundTexture_ and scissor_ mirror GL state to skip repeated calls, so code that changes that
 * state must reset them. Once lost_ is set, drawing stops before it reaches GL.
 */
#include "engine/render/gles/GlesRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/PixelMath.h"
#include "engine/textures/Texture.h"

namespace eng {

namespace {

// Quads one vertex buffer holds; a frame with more is sent in several parts. Indices are 16-bit.
constexpr uint32_t kMaxQuads = 8192;
// Four vertices a quad: 8192 quads use indices 0 to 32767. The limit could rise to 16384 quads,
// whose last index is 65535.
static_assert(kMaxQuads * 4 <= 65536, "16-bit indices");

bool sameRect(const PixelRect& a, const PixelRect& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

// "OpenGL ES 3.2 Mesa ..." -> 3; 0 when the context is not OpenGL ES (or there is none).
int esMajorVersion() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) return 0;
    const char* prefix = "OpenGL ES ";
    if (std::strncmp(version, prefix, std::strlen(prefix)) != 0) return 0;
    return std::atoi(version + std::strlen(prefix));
}

// GL keeps an error until it is read, so one left by earlier code would be blamed on the calls
// that follow. The cap ends the loop even if glGetError never reports GL_NO_ERROR.
void clearErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

std::unique_ptr<GlesRenderer> GlesRenderer::create() { return create(glesQuadShaders()); }

std::unique_ptr<GlesRenderer> GlesRenderer::create(const GlesShaderSources& shaders) {
    const int major = esMajorVersion();
    if (major < 2) {
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        log("GlesRenderer: needs a current OpenGL ES 2.0 context (%s)", version ? version : "no context is current");
        return nullptr;
    }
    std::unique_ptr<GlesRenderer> renderer(new GlesRenderer(shaders));
    if (!renderer->makeObjects()) {
        renderer->lost_ = true;  // nothing of its own to delete
        return nullptr;
    }
    // A new context's viewport has the size of the surface it was first made current with;
    // setFramebufferSize raises a zero side to 1.
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    renderer->setFramebufferSize(viewport[2], viewport[3]);
    return renderer;
}

GlesRenderer::GlesRenderer(const GlesShaderSources& shaders) : shaders_(shaders) {
    vertices_.resize(size_t(kMaxQuads) * 4);
    batches_.reserve(256);
    clips_.reserve(16);
}

GlesRenderer::~GlesRenderer() {
    // Unregistered before the early return below, so that no pointer to a dead renderer stays
    // behind even when the context is lost.
    if (offscreenDrawer() == this) setOffscreenDrawer(nullptr);
    if (lost_ || esMajorVersion() < 2) return;  // nothing left to delete, or no context to do it in
    textures_.deleteAll();
    deleteObjects();
}

// Makes everything the renderer owns apart from the offscreen target, for both create() and
// restore(). On failure it leaves no object behind and the names are 0.
bool GlesRenderer::makeObjects() {
    clearErrors();
    std::string error;
    program_ = buildGlesProgram(shaders_, error);
    if (!program_) {
        log("GlesRenderer: cannot build the quad shaders: %s", error.c_str());
        return false;
    }
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    // The smaller of the two limits wins: a limit of 2048 on a context that takes 4096 gives 2048,
    // and with no limit set the context's own 4096 holds.
    textures_.setMaxSide(limit_ > 0 ? std::min(limit_, int(maxSide)) : int(maxSide));

    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Only reserves room for kMaxQuads; flush() overwrites the front of it with each part.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    std::vector<GLushort> indices(size_t(kMaxQuads) * 6);
    for (uint32_t q = 0; q < kMaxQuads; ++q) {
        // Corners bottom-left, bottom-right, top-right, top-left: split along the diagonal
        // from bottom-left to top-right, as the software target splits a quad that is no
        // parallelogram.
        const GLushort b = GLushort(q * 4);
        // Quad 1 starts at vertex 4 and becomes the triangles 4, 5, 6 and 4, 6, 7. The pattern
        // never changes, so the index buffer is filled just once.
        const GLushort six[6] = {b, GLushort(b + 1), GLushort(b + 2), b, GLushort(b + 2), GLushort(b + 3)};
        std::copy(six, six + 6, &indices[size_t(q) * 6]);
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(), GL_STATIC_DRAW);

    // Plain-coloured quads sample one white texel, so they share the program.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // One check covers all the calls since buildGlesProgram's, because GL holds a recorded error
    // until it is read.
    const GLenum glError = glGetError();
    if (glError != GL_NO_ERROR) {
        log("GlesRenderer: cannot make its buffers: GL error 0x%04x", unsigned(glError));
        deleteObjects();
        return false;
    }
    boundKnown_ = false;
    return true;
}

void GlesRenderer::deleteObjects() {
    if (program_) glDeleteProgram(program_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (white_) glDeleteTextures(1, &white_);
    if (offscreen_.framebuffer) glDeleteFramebuffers(1, &offscreen_.framebuffer);
    if (offscreen_.texture) glDeleteTextures(1, &offscreen_.texture);
    // Zeroed names make a second call harmless and let drawQuad() see that there is no program.
    program_ = vertexBuffer_ = indexBuffer_ = white_ = 0;
    offscreen_ = Offscreen{};
}

void GlesRenderer::setFramebufferSize(int widthPixels, int heightPixels) {
    frameW_ = std::max(1, widthPixels);
    frameH_ = std::max(1, heightPixels);
}

void GlesRenderer::setPixelsPerPoint(float scale) {
    // Written as a negated >= so that NaN is refused as well; 0 passes and selects fitting to the
    // visible size.
    if (!(scale >= 0.f) || !std::isfinite(scale)) {
        log("GlesRenderer: ignoring scale %g", double(scale));
        return;
    }
    fixedScale_ = scale;
}

void GlesRenderer::setTextureSizeLimit(int texels) {
    limit_ = std::max(0, texels);
    if (lost_) return;
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    textures_.setMaxSide(limit_ > 0 ? std::min(limit_, int(maxSide)) : int(maxSide));
}

void GlesRenderer::applyState() {
    glUseProgram(program_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto stride = GLsizei(sizeof(Vertex));
    // The pointer argument is a byte offset into the buffer bound to GL_ARRAY_BUFFER at this
    // moment, so vertexBuffer_ must be bound first. Colour bytes are normalised: 255 reaches the
    // shader as 1.0.
    glVertexAttribPointer(kGlesPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kGlesTexCoord, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(kGlesColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(kGlesPosition);
    glEnableVertexAttribArray(kGlesTexCoord);
    glEnableVertexAttribArray(kGlesColor);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);  // the software target does not dither either
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    boundKnown_ = false;
    // No real clip equals this rectangle, so the first batch always sets the scissor.
    scissor_ = PixelRect{-1, -1, -1, -1};
}

// Starts a target for a frame or an offscreen picture. With no fixed scale the visible size is
// fitted whole: 1136 x 640 pixels showing 480 x 320 points gives min(2.37, 2) = 2 pixels a point.
// Quads still waiting are discarded, so drawOffscreen() flushes before it comes here.
void GlesRenderer::beginTarget(int w, int h, float scale, Size visible) {
    targetW_ = w;
    targetH_ = h;
    if (scale > 0.f) {
        scale_ = scale;
    } else if (visible.width > 0.f && visible.height > 0.f) {
        scale_ = std::min(float(w) / visible.width, float(h) / visible.height);
    } else {
        scale_ = 1.f;
    }
    clips_.clear();
    batches_.clear();
    quadCount_ = 0;
    runStarted_ = false;
    glViewport(0, 0, w, h);
    applyState();
    glEnable(GL_SCISSOR_TEST);
}

void GlesRenderer::beginFrame(Size visibleSize) {
    stats_ = GlesFrameStats{};
    inFrame_ = true;
    if (lost_) return;
    beginTarget(frameW_, frameH_, fixedScale_, visibleSize);
    const Color4B c = pixel::premultiplied(clearColor_);
    // glClear obeys the scissor test, so a scissor left from the last frame would clear only part
    // of the picture.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(float(c.r) / 255.f, float(c.g) / 255.f, float(c.b) / 255.f, float(c.a) / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
}

void GlesRenderer::drawQuad(const Texture* texture, const Quad& quad) {
    if (lost_ || !program_) return;
    const PixelRect clip = currentClip();
    if (clip.empty()) return;
    const Color4B c = quad.color;
    // All four channels are tested, not alpha alone: with a premultiplied texture, a colour of
    // zero alpha but nonzero red still adds to the picture.
    if ((c.r | c.g | c.b | c.a) == 0) return;  // adds nothing
    // A quad whose bounds reach no pixel centre of the clip draws nothing (rows scrolled out of
    // a list): it is left out before it can split a run.
    float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (const Vec2& p : quad.corners) {
        // A NaN or infinite corner would slip through the comparisons below and reach the GPU, so
        // the whole quad is dropped.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const float h = float(targetH_);
    // Pixel centres lie at +0.5: with clip.x0 = 10, a quad ending at 10.4 covers no centre and is
    // left out, while one ending at 10.5 is kept. The rows are flipped, so minY gives the quad's
    // lowest row on screen.
    if (maxX * scale_ < float(clip.x0) + 0.5f || minX * scale_ > float(clip.x1) - 0.5f ||
        h - minY * scale_ < float(clip.y0) + 0.5f || h - maxY * scale_ > float(clip.y1) - 0.5f)
        return;
    GLuint name = white_;
    Color4B color = pixel::premultiplied(c);
    if (texture) {
        // Comparing the store's counters before and after is how an upload inside nameFor() is
        // noticed.
        const uint64_t uploadsBefore = textures_.uploads(), bytesBefore = textures_.bytesUploaded();
        name = textures_.nameFor(texture);
        if (textures_.uploads() != uploadsBefore) {
            boundKnown_ = false;  // the upload bound its texture
            stats_.textureBytesUploaded += textures_.bytesUploaded() - bytesBefore;
        }
        if (!name) return;
        if (texture->hasPremultipliedAlpha()) color = c;  // already premultiplied
    }
    // Flushing at the batch capacity keeps push_back from ever reallocating, and flushing at
    // kMaxQuads keeps the vertex index below in range. It has to happen before `v` is taken, since
    // flush() resets quadCount_.
    if (quadCount_ == kMaxQuads || batches_.size() == batches_.capacity()) flush();
    Vertex* v = &vertices_[size_t(quadCount_) * 4];
    // Maps points to clip space, -1 to 1: at scale 2 on a target 1136 wide, x = 284 becomes 284 *
    // 4 / 1136 - 1 = 0, the middle. y needs no flip because GL also counts from the bottom.
    const float sx = 2.f * scale_ / float(targetW_), sy = 2.f * scale_ / float(targetH_);
    for (int i = 0; i < 4; ++i) {
        v[i].x = quad.corners[i].x * sx - 1.f;
        v[i].y = quad.corners[i].y * sy - 1.f;
        v[i].u = texture ? quad.uv[i].x : 0.5f;
        v[i].v = texture ? quad.uv[i].y : 0.5f;
        v[i].color[0] = color.r, v[i].color[1] = color.g, v[i].color[2] = color.b, v[i].color[3] = color.a;
    }
    ++stats_.quads;
    const bool sameRun = runStarted_ && runTexture_ == name && sameRect(runClip_, clip);
    if (!sameRun) {
        ++stats_.runs;
        runStarted_ = true;
        runTexture_ = name;
        runClip_ = clip;
    }
    // After a flush the run may go on while batches_ is empty, so a new batch opens without
    // counting a new run: 10000 quads sharing texture and clip are one run but two draw calls, of
    // 8192 and 1808 quads.
    if (sameRun && !batches_.empty()) {
        ++batches_.back().quadCount;
    } else {
        batches_.push_back(Batch{name, clip, quadCount_, 1});
    }
    ++quadCount_;
}

// Relies on the program, buffers and attributes applyState() left bound. Batches go out in the
// order they were added, which blending depends on.
void GlesRenderer::flush() {
    if (lost_ || quadCount_ == 0) {
        batches_.clear();
        quadCount_ = 0;
        return;
    }
    const auto bytes = GLsizeiptr(size_t(quadCount_) * 4 * sizeof(Vertex));
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    stats_.vertexBytesUploaded += uint64_t(bytes);
    stats_.vertices += quadCount_ * 4;
    for (const Batch& b : batches_) {
        if (!boundKnown_ || boundTexture_ != b.texture) {
            glBindTexture(GL_TEXTURE_2D, b.texture);
            boundTexture_ = b.texture;
            boundKnown_ = true;
            ++stats_.textureBinds;
        }
        if (!sameRect(scissor_, b.clip)) {
            // glScissor takes the lower-left corner and counts rows from the bottom: rows 100 to
            // 150 of a target 640 high become y = 490, height 50.
            glScissor(b.clip.x0, targetH_ - b.clip.y1, b.clip.x1 - b.clip.x0, b.clip.y1 - b.clip.y0);
            scissor_ = b.clip;
        }
        // The last argument is a byte offset into the index buffer: a batch of 3 quads starting at
        // quad 10 draws 18 indices from byte 10 * 6 * 2 = 120.
        glDrawElements(GL_TRIANGLES, GLsizei(b.quadCount * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(size_t(b.firstQuad) * 6 * sizeof(GLushort)));
        ++stats_.drawCalls;
    }
    batches_.clear();
    quadCount_ = 0;
}

void GlesRenderer::pushClip(const Rect& worldRect) {
    const PixelRect outer = currentClip();
    const float h = float(targetH_);
    // y flips: the rectangle's top edge (maxY) is the smaller pixel row.
    const Vec2 topLeft(worldRect.minX() * scale_, h - worldRect.maxY() * scale_);
    const Vec2 bottomRight(worldRect.maxX() * scale_, h - worldRect.minY() * scale_);
    // The outer clip is passed in, so a nested clip is worked out against the one around it.
    clips_.push_back(pixelsCentredIn(topLeft, bottomRight, outer));
}

void GlesRenderer::popClip() {
    if (clips_.empty()) {
        if (!warnedUnbalanced_) log("GlesRenderer: popClip without a matching pushClip");
        warnedUnbalanced_ = true;
        return;
    }
    clips_.pop_back();
}

void GlesRenderer::endFrame() {
    // Flushed before the stats are copied, so the last part's draw calls are counted in this
    // frame.
    flush();
    inFrame_ = false;
    if (!clips_.empty()) {
        if (!warnedUnbalanced_) log("GlesRenderer: %zu clip rectangles left open at the end of the frame", clips_.size());
        warnedUnbalanced_ = true;
        clips_.clear();
    }
    lastStats_ = stats_;
}

void GlesRenderer::readTarget(PixelBuffer& out, int w, int h) {
    if (out.width != w || out.height != h) out = PixelBuffer(w, h);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL's first row is the bottom one.
    const size_t row = size_t(w) * 4;
    rowSwap_.resize(row);
    // Swaps rows from both ends towards the middle: with h = 5, rows 0 and 4 and rows 1 and 3
    // change places and row 2 stays.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = &out.rgba[size_t(y) * row];
        uint8_t* b = &out.rgba[size_t(h - 1 - y) * row];
        std::memcpy(rowSwap_.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, rowSwap_.data(), row);
    }
}

bool GlesRenderer::readPixels(PixelBuffer& out) {
    if (lost_) {
        if (!warnedLostRead_) log("GlesRenderer: the context is lost; the picture read is the clear colour");
        warnedLostRead_ = true;
        if (out.width != frameW_ || out.height != frameH_) out = PixelBuffer(frameW_, frameH_);
        out.fill(pixel::premultiplied(clearColor_));
        return false;
    }
    // Quads still waiting are drawn first, or the picture would lack them.
    flush();
    readTarget(out, frameW_, frameH_);
    return true;
}

// Reuses the target only when the size matches exactly; otherwise the old one is deleted first. It
// may leave another framebuffer bound, and on reuse it binds none, so the caller must bind the one
// it wants either way.
bool GlesRenderer::prepareOffscreen(int w, int h) {
    if (offscreen_.framebuffer && offscreen_.width == w && offscreen_.height == h) return true;
    if (offscreen_.framebuffer) glDeleteFramebuffers(1, &offscreen_.framebuffer);
    if (offscreen_.texture) glDeleteTextures(1, &offscreen_.texture);
    offscreen_ = Offscreen{};
    clearErrors();
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    boundKnown_ = false;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A picture over the texture limit gets no storage and takes the failure path, which frees
    // both names.
    const bool fits = w <= textures_.maxSide() && h <= textures_.maxSide();
    if (fits) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (!fits || status != GL_FRAMEBUFFER_COMPLETE) {
        if (!warnedOffscreen_)
            log("GlesRenderer: cannot draw into a %dx%d framebuffer (status 0x%04x); drawing it in software", w, h,
                unsigned(status));
        warnedOffscreen_ = true;
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        return false;
    }
    offscreen_ = Offscreen{framebuffer, texture, w, h, size_t(w) * size_t(h) * 4};
    return true;
}

// Draws a picture as a nested target in the middle of a frame or outside one, then puts the
// frame's target back. The quads drawn here count in the same stats_. False means the picture was
// not drawn by GL; before the callback has run it is also unchanged.
bool GlesRenderer::drawOffscreen(PixelBuffer& picture, float pixelsPerPoint, const std::function<void(Renderer&)>& draw) {
    if (lost_ || !program_ || picture.empty() || !(pixelsPerPoint > 0.f)) return false;
    flush();  // what the frame has drawn so far goes to its own target
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    const int w = picture.width, h = picture.height;
    if (!prepareOffscreen(w, h)) {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen_.framebuffer);
    // Save the frame's target: the offscreen picture is drawn like a frame of its own.
    const int savedW = targetW_, savedH = targetH_;
    const float savedScale = scale_;
    std::vector<PixelRect> savedClips;
    // Swapped out before beginTarget() clears clips_, so the frame's open clips survive and do not
    // cut the offscreen picture.
    savedClips.swap(clips_);
    beginTarget(w, h, pixelsPerPoint, Size());
    // The picture is the starting content: one colour clears, anything else is uploaded
    // bottom row first.
    const uint8_t* first = picture.rgba.data();
    bool uniform = true;
    // Compares each pixel with the first and stops at the first difference; the picture is known
    // not to be empty, so `first` is valid.
    for (size_t i = 4; i < picture.rgba.size() && uniform; i += 4) uniform = std::memcmp(first, first + i, 4) == 0;
    if (uniform) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(float(first[0]) / 255.f, float(first[1]) / 255.f, float(first[2]) / 255.f, float(first[3]) / 255.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
    } else {
        PixelBuffer flipped(w, h);
        const size_t row = size_t(w) * 4;
        for (int y = 0; y < h; ++y) std::memcpy(&flipped.rgba[size_t(y) * row], &picture.rgba[size_t(h - 1 - y) * row], row);
        glBindTexture(GL_TEXTURE_2D, offscreen_.texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, flipped.rgba.data());
        boundKnown_ = false;
    }
    draw(*this);
    flush();
    // The callback may have lost the context, so lost_ is tested again before each GL step.
    if (!lost_) readTarget(picture, w, h);
    const bool drawn = !lost_;
    if (!lost_) {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        glViewport(0, 0, savedW, savedH);
        // The scissor GL holds belongs to the offscreen picture, so the frame's next batch must
        // set its own. The rest of the state is what applyState() gives any target.
        scissor_ = PixelRect{-1, -1, -1, -1};
    }
    targetW_ = savedW;
    targetH_ = savedH;
    scale_ = savedScale;
    clips_.swap(savedClips);
    return drawn;
}

// The old names mean nothing in a later context, where the same numbers may belong to other
// objects, so they are dropped rather than deleted. Waiting quads go too, since their batches hold
// such names.
void GlesRenderer::contextLost() {
    if (lost_) return;
    log(inFrame_ ? "GlesRenderer: the context was lost during a frame; the rest of it is not drawn"
                 : "GlesRenderer: the context was lost; nothing is drawn until it is restored");
    lost_ = true;
    batches_.clear();
    quadCount_ = 0;
    textures_.forgetNames();
    program_ = vertexBuffer_ = indexBuffer_ = white_ = 0;
    offscreen_ = Offscreen{};
    boundKnown_ = false;
}

bool GlesRenderer::restore() {
    // Called on a renderer that was not marked lost, it drops the old names first, so that
    // makeObjects() does not mix them with new ones.
    if (!lost_) contextLost();
    if (esMajorVersion() < 2) {
        log("GlesRenderer: cannot restore without a current OpenGL ES 2.0 context");
        return false;
    }
    if (!makeObjects()) return false;
    // Cleared only after makeObjects() succeeds, so a failed restore leaves the renderer lost and
    // it can be tried again. Textures that fail to come back do not make the restore fail.
    lost_ = false;
    warnedLostRead_ = false;
    if (!textures_.restoreAll()) log("GlesRenderer: some textures could not be restored and are not drawn");
    return true;
}

}  // namespace eng
