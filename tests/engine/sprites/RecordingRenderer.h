/*
 * Appends drawing and clipping calls to one list in the order they arrive, so a test can visit a
 * node or step a frame and read the result afterwards. Starting a frame empties the list and
 * ending it changes nothing, so the last frame stays readable; the helpers pick quads or a compact
 * string out of that list.
 */
#pragma once
// A renderer that writes down every call, for checking what nodes draw and in which order.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace spritetest {

struct RecordedCall {
    enum Kind { Quad, PushClip, PopClip } kind;
    // Borrowed and set for quads only, so the texture must still be alive when a test looks
    // through it.
    const eng::Texture* texture = nullptr;
    eng::Quad quad{};
    eng::Rect clip;
};

class RecordingRenderer : public eng::Renderer {
public:
    void beginFrame(eng::Size) override { calls.clear(); }
    void drawQuad(const eng::Texture* texture, const eng::Quad& quad) override {
        calls.push_back({RecordedCall::Quad, texture, quad, {}});
    }
    void pushClip(const eng::Rect& worldRect) override { calls.push_back({RecordedCall::PushClip, nullptr, {}, worldRect}); }
    void popClip() override { calls.push_back({RecordedCall::PopClip, nullptr, {}, {}}); }
    void endFrame() override {}

    std::vector<eng::Quad> quads() const {
        std::vector<eng::Quad> out;
        for (const RecordedCall& c : calls)
            if (c.kind == RecordedCall::Quad) out.push_back(c.quad);
        return out;
    }
    // "Q" per quad, "[" per push, "]" per pop.
    std::string sequence() const {
        std::string s;
        for (const RecordedCall& c : calls) s += c.kind == RecordedCall::Quad ? 'Q' : c.kind == RecordedCall::PushClip ? '[' : ']';
        return s;
    }

    std::vector<RecordedCall> calls;
};

}  // namespace spritetest
