/*
 * Feeds hand-made one-quad frames to a FrameChangeFilter and checks which of them it hands on to
 * the renderer behind it. A counting renderer stands in for the real target: its frame count rises
 * when the filter lets a frame through, and its call list shows what the last such frame held. One
 * helper issues begin, clip, quad and end in the order a frame needs. The tests cover repeats,
 * single changes, a forced redraw and a texture that may reuse an old address.
 */
#include "engine/render/FrameChangeFilter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/textures/Texture.h"

namespace {

using eng::FrameChangeFilter;
using eng::Quad;
using eng::Rect;
using eng::Size;
using eng::Texture;

// Counts the frames that reach it and what they held.
class CountingTarget : public eng::Renderer {
public:
    int frames = 0;
    std::vector<std::string> calls;
    void beginFrame(Size) override {
        ++frames;
        // Cleared per arriving frame, so after a held-back frame the list still describes the last
        // one that passed.
        calls.clear();
    }
    void drawQuad(const Texture* t, const Quad&) override { calls.push_back(t ? "quad" : "plain"); }
    void pushClip(const Rect&) override { calls.push_back("push"); }
    void popClip() override { calls.push_back("pop"); }
    void endFrame() override {}
};

// Held by the caller alone: freed when its last holder lets go.
eng::RefPtr<Texture> texture() {
    eng::RefPtr<Texture> t(Texture::createWithRGBA(1, 1, {1, 2, 3, 255}, false));
    // The RefPtr has to take its reference before the pool lets go, or the texture would be freed
    // here.
    eng::AutoreleasePool::instance().drain();
    return t;
}

struct Frame {
    Size size{1136, 640};
    const Texture* texture = nullptr;
    float x = 10;
    bool clipped = false;
};

void draw(FrameChangeFilter& filter, const Frame& f) {
    filter.beginFrame(f.size);
    if (f.clipped) filter.pushClip(Rect(0, 0, 100, 100));
    Quad q;
    // One moved corner is enough to make two quads differ, so the others keep their defaults.
    q.corners[0] = eng::Vec2(f.x, 0);
    filter.drawQuad(f.texture, q);
    if (f.clipped) filter.popClip();
    filter.endFrame();
}

TEST(FrameChangeFilter, OnlyFramesThatCanLookDifferentReachTheTarget) {
    CountingTarget target;
    FrameChangeFilter filter(target);
    eng::RefPtr<Texture> a = texture(), b = texture();
    Frame f;
    f.texture = a.get();
    draw(filter, f);
    EXPECT_EQ(target.frames, 1);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"quad"}));
    draw(filter, f);
    EXPECT_EQ(target.frames, 1) << "the same frame again";

    struct Change {
        const char* what;
        std::function<void(Frame&)> apply;
    };
    // The changes add up in `f`: texture b is already in use when its version is bumped, and the
    // clip stays on for the resized frame.
    const std::vector<Change> changes = {
        {"a quad moved by a thousandth", [](Frame& g) { g.x += 0.001f; }},
        {"another texture", [&](Frame& g) { g.texture = b.get(); }},
        {"its pixels changed", [&](Frame&) { ++b->version; }},
        {"a clip", [](Frame& g) { g.clipped = true; }},
        {"another visible size", [](Frame& g) { g.size = Size(853.3f, 640); }},
    };
    for (const Change& c : changes) {
        const int before = target.frames;
        c.apply(f);
        draw(filter, f);
        EXPECT_EQ(target.frames, before + 1) << c.what;
        draw(filter, f);
        EXPECT_EQ(target.frames, before + 1) << c.what << ", then unchanged";
    }
    EXPECT_EQ(target.calls, (std::vector<std::string>{"push", "quad", "pop"}));
    filter.invalidate();
    draw(filter, f);
    // One first frame, five changes passed once each and one forced frame: 1 + 5 + 1 = 7.
    EXPECT_EQ(target.frames, int(changes.size()) + 2) << "after invalidate()";
    EXPECT_EQ(filter.framesPassed(), uint64_t(target.frames));
}

TEST(FrameChangeFilter, ATextureMadeWhereAnotherWasFreedCountsAsAnother) {
    CountingTarget target;
    FrameChangeFilter filter(target);
    Frame f;
    uint64_t firstId = 0;
    {
        eng::RefPtr<Texture> first = texture();
        firstId = first->getId();
        // A raw pointer that does not keep the texture alive; it must be replaced before the next
        // draw.
        f.texture = first.get();
        draw(filter, f);
    }
    eng::RefPtr<Texture> second = texture();  // may well take the freed one's address
    EXPECT_NE(second->getId(), firstId);
    f.texture = second.get();
    draw(filter, f);
    // Size and quad match in both frames, and the pointer may too, so an address comparison alone
    // could miss the change.
    EXPECT_EQ(target.frames, 2);
}

}  // namespace
