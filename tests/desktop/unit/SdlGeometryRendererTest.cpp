// The window's drawing on two SDL renderers: the software one on a surface (always there; it
// has no premultiplied blend mode, so it takes the straight-alpha path) and a real window's
// (when a display is there, e.g. under xvfb-run; usually the custom blend mode).
#include "engine/render/sdl/SdlGeometryRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/render/sdl/SdlWindowRenderer.h"
#include "engine/textures/Texture.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines the macro tested above, while Clang answers through __has_feature. SetUp skips the
// window renderer when this is set.
#define MR_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature is asked for in an inner #if because a preprocessor without __has_feature could not
// parse the call, even behind a defined() in the same condition.
#define MR_LEAK_CHECKED 1
#endif
#endif

namespace {

using eng::Color4B;
using eng::Quad;
using eng::Vec2;

constexpr int kW = 64, kH = 32;            // output pixels
const eng::Size kVisible(32.f, 16.f);      // design points: two pixels per point

// One SDL renderer to draw on and read back.
struct Target {
    // The fixture deletes its target through this base, so the destructor must be virtual for the
    // SDL objects to be released.
    virtual ~Target() = default;
    virtual eng::SdlGeometryRenderer& renderer() = 0;
    // Takes output pixels counted from the top left, unlike quads, which use design points with y
    // going up. The RGBA32 format names the order of bytes in memory, so reading them one by one
    // gives r, g, b, a on any byte order.
    Color4B pixel(int x, int y) {
        uint32_t p = 0;
        const SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(renderer().sdlRenderer(), &r, SDL_PIXELFORMAT_RGBA32, &p, 4);
        const auto* b = reinterpret_cast<const uint8_t*>(&p);
        return {b[0], b[1], b[2], b[3]};
    }
};

struct SurfaceTarget : Target {
    SurfaceTarget() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(surface);
        geometry = std::make_unique<eng::SdlGeometryRenderer>(sdl);
    }
    ~SurfaceTarget() override {
        // Goes backwards through the constructor: the geometry renderer uses the SDL renderer,
        // which draws on the surface. The explicit reset is needed because members are destroyed
        // only after this body, when the SDL renderer would already be gone.
        geometry.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    eng::SdlGeometryRenderer& renderer() override { return *geometry; }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<eng::SdlGeometryRenderer> geometry;
};

struct WindowTarget : Target {
    // Opening can give null, as on a machine without a display. SetUp checks for that before
    // anything calls renderer(), which dereferences the pointer.
    WindowTarget() { window = eng::SdlWindowRenderer::open("test", kW, kH, eng::SdlWindowRenderer::Drawing::Geometry); }
    eng::SdlGeometryRenderer& renderer() override { return *window; }
    std::unique_ptr<eng::SdlWindowRenderer> window;
};

// Corners run from the bottom left to the right, up and back. The bottom corners get v = 1 and the
// top ones v = 0, since design y goes up while texture rows are counted down from the top.
Quad rectQuad(float x0, float y0, float x1, float y1, Color4B c) {
    Quad q;
    q.corners[0] = Vec2(x0, y0);
    q.corners[1] = Vec2(x1, y0);
    q.corners[2] = Vec2(x1, y1);
    q.corners[3] = Vec2(x0, y1);
    q.uv[0] = Vec2(0, 1);
    q.uv[1] = Vec2(1, 1);
    q.uv[2] = Vec2(1, 0);
    q.uv[3] = Vec2(0, 0);
    q.color = c;
    return q;
}

// All 16 texels are alike, so filtering and the exact sampling point cannot change a result. The
// flag only says how the texel is meant and nothing is converted here: half-transparent white must
// be passed as 255,255,255,128 when straight and 128,128,128,128 when premultiplied.
eng::RefPtr<eng::Texture> solidTexture(Color4B texel, bool premultiplied) {
    std::vector<uint8_t> px;
    for (int i = 0; i < 4 * 4; ++i) px.insert(px.end(), {texel.r, texel.g, texel.b, texel.a});
    return eng::RefPtr<eng::Texture>(eng::Texture::createWithRGBA(4, 4, std::move(px), premultiplied));
}

// Alpha is not compared, although the wanted colours carry one.
void expectNear(Color4B got, Color4B want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

// Runs each test once per renderer named by the parameter. Every test gets a new target, so upload
// counts start from zero.
class SdlGeometryRendererTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The parameter is a char pointer, so it is made a string to compare the text and not the
        // address.
        if (std::string(GetParam()) == "window") {
#ifdef MR_LEAK_CHECKED
            GTEST_SKIP() << "GL drivers' own allocations show as leaks; the surface renderer runs instead";
#endif
            auto w = std::make_unique<WindowTarget>();
            // A skip in SetUp keeps the test body from running, so no test sees a null target.
            // TearDown still runs, and resetting an empty pointer does nothing.
            if (!w->window) GTEST_SKIP() << "no display for a window";
            target = std::move(w);
        } else {
            target = std::make_unique<SurfaceTarget>();
        }
    }
    void TearDown() override {
        target.reset();
        eng::AutoreleasePool::instance().drain();  // the textures made here
    }
    eng::SdlGeometryRenderer& r() { return target->renderer(); }
    Color4B at(int x, int y) { return target->pixel(x, y); }
    std::unique_ptr<Target> target;
};

// At two pixels per point the quad fills columns 0 to 15 and the lowest 8 rows, 24 to 31. The
// probes sit on both sides of each edge: column 15 is inside and 16 outside, row 24 (kH - 8) is
// inside and 23 (kH - 9) outside.
TEST_P(SdlGeometryRendererTest, DesignPointsMapToPixelsWithYUp) {
    r().beginFrame(kVisible);
    r().drawQuad(nullptr, rectQuad(0, 0, 8, 4, Color4B(255, 0, 0, 255)));
    expectNear(at(1, kH - 1), Color4B(255, 0, 0, 255), 0, "bottom-left corner is red");
    expectNear(at(15, kH - 8), Color4B(255, 0, 0, 255), 0, "8 x 4 points are 16 x 8 pixels");
    expectNear(at(16, kH - 1), Color4B(0, 0, 0, 255), 0, "right of the quad");
    expectNear(at(1, kH - 9), Color4B(0, 0, 0, 255), 0, "above the quad");
    expectNear(at(1, 1), Color4B(0, 0, 0, 255), 0, "top-left stays clear");
}

TEST_P(SdlGeometryRendererTest, BlendsEachAlphaKindOnceAndModulatesByVertexColour) {
    r().beginFrame(kVisible);
    // Half-transparent white over black comes out mid grey for both kinds; blending a
    // premultiplied texel as straight alpha would halve it again.
    auto straight = solidTexture(Color4B(255, 255, 255, 128), false);
    // The straight texel gives 255 * 128 / 255 = 128 over black. This one already holds 128 and
    // must be added as it is; multiplied by its alpha again it would come out near 64.
    auto premultiplied = solidTexture(Color4B(128, 128, 128, 128), true);
    r().drawQuad(straight.get(), rectQuad(0, 0, 8, 16, Color4B(255, 255, 255, 255)));
    r().drawQuad(premultiplied.get(), rectQuad(8, 0, 16, 16, Color4B(255, 255, 255, 255)));
    // An opaque white texture tinted red, and at half opacity (premultiplied vertex colour).
    auto white = solidTexture(Color4B(255, 255, 255, 255), true);
    r().drawQuad(white.get(), rectQuad(16, 0, 24, 16, Color4B(255, 0, 0, 255)));
    r().drawQuad(white.get(), rectQuad(24, 0, 32, 16, Color4B(0, 0, 128, 128)));
    // Each quad is 8 points or 16 pixels wide, so columns 8, 24, 40 and 56 are the middles of the
    // four. The tolerance leaves room for rounding in the blend.
    expectNear(at(8, 16), Color4B(128, 128, 128, 255), 3, "straight alpha");
    expectNear(at(24, 16), Color4B(128, 128, 128, 255), 3, "premultiplied alpha");
    expectNear(at(40, 16), Color4B(255, 0, 0, 255), 1, "tinted red");
    expectNear(at(56, 16), Color4B(0, 0, 128, 255), 3, "blue at half opacity");
}

TEST_P(SdlGeometryRendererTest, ClipRectanglesNestAndPop) {
    r().beginFrame(kVisible);
    const Quad all = rectQuad(0, 0, 32, 16, Color4B(0, 255, 0, 255));
    r().pushClip(eng::Rect(0, 0, 16, 16));  // the left half
    // In pixels the shared area is columns 16 to 31 and rows 0 to 15. The inner rectangle alone
    // would reach column 47, so the probe at column 40 shows that the outer clip still counts.
    r().pushClip(eng::Rect(8, 8, 16, 8));   // meets it in points x 8..16, y 8..16
    r().drawQuad(nullptr, all);
    expectNear(at(20, 4), Color4B(0, 255, 0, 255), 0, "inside both");
    expectNear(at(12, 4), Color4B(0, 0, 0, 255), 0, "left of the inner clip");
    expectNear(at(40, 4), Color4B(0, 0, 0, 255), 0, "outside the outer clip");
    expectNear(at(20, 20), Color4B(0, 0, 0, 255), 0, "below the inner clip");
    r().popClip();
    r().pushClip(eng::Rect(20, 0, 4, 4));  // outside the left half: nothing at all
    r().drawQuad(nullptr, rectQuad(0, 0, 32, 16, Color4B(255, 0, 0, 255)));
    // Column 42 is point 21, inside the rectangle just pushed but outside the left half. Red here
    // would mean that the new clip had replaced the outer one or that the empty overlap was taken
    // as no clip.
    expectNear(at(42, kH - 2), Color4B(0, 0, 0, 255), 0, "an empty clip draws nothing");
    r().popClip();
    r().drawQuad(nullptr, rectQuad(0, 0, 4, 4, Color4B(0, 0, 255, 255)));
    expectNear(at(2, kH - 2), Color4B(0, 0, 255, 255), 0, "back inside the left half");
    r().popClip();
    // The third pop matches the first push, so no clip is left. This quad lies at points 28 to 32,
    // which the left-half clip would have hidden.
    r().drawQuad(nullptr, rectQuad(28, 0, 32, 4, Color4B(0, 0, 255, 255)));
    expectNear(at(62, kH - 2), Color4B(0, 0, 255, 255), 0, "unclipped again");
}

TEST_P(SdlGeometryRendererTest, UploadsATextureOnceAndAgainWhenItChanges) {
    auto tex = solidTexture(Color4B(255, 255, 255, 255), false);
    for (int frame = 0; frame < 3; ++frame) {
        r().beginFrame(kVisible);
        r().drawQuad(tex.get(), rectQuad(0, 0, 4, 4, Color4B(255, 255, 255, 255)));
        r().endFrame();
    }
    EXPECT_EQ(r().textures().uploads(), 1u);
    // The version number is how a texture tells the renderer that its copy is out of date. The
    // size of 1 below shows that the new upload replaces the old copy and does not add a second.
    ++tex->version;
    r().beginFrame(kVisible);
    r().drawQuad(tex.get(), rectQuad(0, 0, 4, 4, Color4B(255, 255, 255, 255)));
    r().endFrame();
    EXPECT_EQ(r().textures().uploads(), 2u);
    EXPECT_EQ(r().textures().size(), 1u);
}

// Fixed to the surface target because the window's answer depends on the SDL driver in use. It
// also makes sure that the blending test above covers the straight-alpha path on every machine.
TEST(SdlGeometryRenderer, TheSoftwareRendererTakesTheStraightAlphaPath) {
    SurfaceTarget t;
    EXPECT_FALSE(t.renderer().blendsPremultiplied());
}

TEST_P(SdlGeometryRendererTest, ATextureMadeAtTheAddressOfAGoneOneIsUploadedAfresh) {
    // A new texture starts without a handle, so it never inherits a copy of the one before.
    auto red = solidTexture(Color4B(255, 0, 0, 255), false);
    r().beginFrame(kVisible);
    r().drawQuad(red.get(), rectQuad(0, 0, 4, 4, Color4B(255, 255, 255, 255)));
    r().endFrame();
    // Both the reference and the pool's hold have to go before the next texture is made, or its
    // address could not be reused. The allocator need not reuse it, and the checks below hold
    // either way.
    red.reset();
    eng::AutoreleasePool::instance().drain();
    auto green = solidTexture(Color4B(0, 255, 0, 255), false);
    r().beginFrame(kVisible);
    r().drawQuad(green.get(), rectQuad(0, 0, 4, 4, Color4B(255, 255, 255, 255)));
    expectNear(at(2, kH - 2), Color4B(0, 255, 0, 255), 0, "the new texture's own pixels");
    EXPECT_EQ(r().textures().uploads(), 2u);
}

// Names the runs by renderer, so reports and filters show "surface" and "window" in place of an
// index.
INSTANTIATE_TEST_SUITE_P(Renderers, SdlGeometryRendererTest, testing::Values("surface", "window"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
