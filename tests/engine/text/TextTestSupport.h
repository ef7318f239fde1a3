#pragma once
// Helpers for the text tests: a renderer that keeps every quad, and coverage reads of a texture.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/textures/Texture.h"

namespace texttest {

class RecordingRenderer : public eng::Renderer {
public:
    struct Drawn {
        const eng::Texture* texture;
        eng::Quad quad;
    };
    void beginFrame(eng::Size) override {}
    void drawQuad(const eng::Texture* texture, const eng::Quad& quad) override { quads.push_back({texture, quad}); }
    void pushClip(const eng::Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    std::vector<Drawn> quads;
};

// Highest alpha in columns [x0, x1) of every row of `t`.
inline int maxAlphaInColumns(const eng::Texture& t, int x0, int x1) {
    int best = 0;
    const auto& px = t.getPixels();
    for (int y = 0; y < t.getPixelsHigh(); ++y) {
        for (int x = x0; x < x1 && x < t.getPixelsWide(); ++x) {
            int a = px[(size_t(y) * size_t(t.getPixelsWide()) + size_t(x)) * 4 + 3];
            if (a > best) best = a;
        }
    }
    return best;
}

inline std::string fixture(const std::string& name) { return std::string(MR_TEST_FIXTURES_DIR) + "/text/" + name; }

}  // namespace texttest
