#pragma once
// Passes a frame on to its target renderer only when its picture can differ from the last frame
// passed on. The draw walk's calls are kept (each quad with its texture's id and version, clip
// rectangles, the visible size) and compared with the last frame's, value for value: a frame
// that repeats them exactly draws the same picture and is dropped; any difference, however
// small, passes the whole frame on. For targets whose drawing costs (a window drawn in
// software), while a scene that stands still costs only its walk.
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class FrameChangeFilter : public Renderer {
public:
    // Draws into `target`, which it does not own and which must outlive it.
    explicit FrameChangeFilter(Renderer& target) : target_(target) {}

    void beginFrame(Size visibleSize) override;
    void drawQuad(const Texture* texture, const Quad& quad) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void endFrame() override;

    // The next frame is passed on whatever it holds (the target's picture was lost or resized).
    void invalidate() { invalid_ = true; }
    uint64_t framesPassed() const { return passed_; }
    uint64_t framesDropped() const { return dropped_; }

private:
    enum class Kind : uint8_t { Quad, PushClip, PopClip };
    struct Call {
        Kind kind;
        const Texture* texture;  // quads; valid for the frame only
        uint64_t textureId;
        uint32_t textureVersion;
        Quad quad;
        Rect clip;
    };
    static bool same(const Call& a, const Call& b);
    bool sameAsLast() const;

    Renderer& target_;
    Size visibleSize_;
    Size lastVisibleSize_;
    std::vector<Call> calls_;
    std::vector<Call> lastCalls_;
    bool invalid_ = true;
    uint64_t passed_ = 0;
    uint64_t dropped_ = 0;
};

}  // namespace eng
