/*
 * Records a frame's draw calls in calls_ and replays them to the target at endFrame only when they
 * differ from lastCalls_, the last frame replayed. beginFrame must come first, since it empties
 * the list. The target sees nothing before endFrame, so a quad's texture must live until then.
 */
#include "engine/render/FrameChangeFilter.h"

#include <cstring>

#include "engine/textures/Texture.h"

namespace eng {

namespace {
// Bit for bit, so that no change is too small to count.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void FrameChangeFilter::beginFrame(Size visibleSize) {
    visibleSize_ = visibleSize;
    calls_.clear();
}

void FrameChangeFilter::drawQuad(const Texture* texture, const Quad& quad) {
    // Id and version are copied now because the pointer may be stale when the next frame is
    // compared; a null texture records 0 for both.
    calls_.push_back(Call{Kind::Quad, texture, texture ? texture->getId() : 0, texture ? texture->version : 0, quad, Rect()});
}

void FrameChangeFilter::pushClip(const Rect& worldRect) {
    calls_.push_back(Call{Kind::PushClip, nullptr, 0, 0, Quad(), worldRect});
}

void FrameChangeFilter::popClip() { calls_.push_back(Call{Kind::PopClip, nullptr, 0, 0, Quad(), Rect()}); }

bool FrameChangeFilter::same(const Call& a, const Call& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case Kind::Quad:
            return a.textureId == b.textureId && a.textureVersion == b.textureVersion && sameBits(a.quad, b.quad);
        case Kind::PushClip: return sameBits(a.clip, b.clip);
        case Kind::PopClip: return true;
    }
    return false;
}

bool FrameChangeFilter::sameAsLast() const {
    // Equal sizes are checked first because the loop indexes lastCalls_ by positions in calls_.
    if (!sameBits(visibleSize_, lastVisibleSize_) || calls_.size() != lastCalls_.size()) return false;
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!same(calls_[i], lastCalls_[i])) return false;
    return true;
}

void FrameChangeFilter::endFrame() {
    // invalid_ starts true, so the first frame passes even when it is empty.
    if (!invalid_ && sameAsLast()) {
        ++dropped_;
        return;
    }
    invalid_ = false;
    ++passed_;
    target_.beginFrame(visibleSize_);
    for (const Call& c : calls_) {
        switch (c.kind) {
            case Kind::Quad: target_.drawQuad(c.texture, c.quad); break;
            case Kind::PushClip: target_.pushClip(c.clip); break;
            case Kind::PopClip: target_.popClip(); break;
        }
    }
    target_.endFrame();
    lastVisibleSize_ = visibleSize_;
    // Swapping keeps both vectors' storage; the older list left in calls_ is cleared by the next
    // beginFrame.
    calls_.swap(lastCalls_);
}

}  // namespace eng
