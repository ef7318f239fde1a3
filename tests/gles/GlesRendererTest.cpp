/*
 * Draws the same calls through the OpenGL ES renderer and the software renderer and compares the
 * pictures, then checks batching, texture memory, context loss and failing input. The fixture
 * gives each test its own context, renderer and pair of small textures, and the glestest helpers
 * turn a callback of draw calls into a PixelBuffer. Between the two renderers a tolerance applies;
 * pictures from the GL renderer before and after a restore must match byte for byte. Draw
 * coordinates grow upwards while picture rows count from the top, so pixel checks flip y.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/OffscreenDrawing.h"
#include "engine/render/RenderTexture.h"
#include "engine/nodes/Layer.h"
#include "engine/textures/TextureCache.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/gles/GlesTestSupport.h"
#include "tests/gles/PictureCompare.h"
#include "testing/Harness.h"

namespace {

using eng::Color4B;
using eng::GlesRenderer;
using eng::PixelBuffer;
using eng::Quad;
using eng::Rect;
using eng::RefPtr;
using eng::Renderer;
using eng::Texture;
using eng::Vec2;

// Corners run counter-clockwise from the bottom left. The v coordinate is 1 at the bottom corners
// and 0 at the top ones, so the first texel row lands at the top of the quad.
Quad quadAt(Vec2 bl, Vec2 br, Vec2 tr, Vec2 tl, Color4B color) {
    Quad q;
    q.corners[0] = bl, q.corners[1] = br, q.corners[2] = tr, q.corners[3] = tl;
    q.uv[0] = Vec2(0, 1), q.uv[1] = Vec2(1, 1), q.uv[2] = Vec2(1, 0), q.uv[3] = Vec2(0, 0);
    q.color = color;
    return q;
}

Quad rectQuad(float x, float y, float w, float h, Color4B color) {
    return quadAt(Vec2(x, y), Vec2(x + w, y), Vec2(x + w, y + h), Vec2(x, y + h), color);
}

// A square turned by `degrees` about its centre.
Quad turned(Vec2 centre, float side, float degrees, Color4B color) {
    // c and s already include half the side, so each corner is the rotated (±side/2, ±side/2)
    // written out. At 0 degrees s is 0 and the bottom-left corner is centre + (-side/2, -side/2).
    const float a = degrees * 3.14159265f / 180.f, c = std::cos(a) * side / 2, s = std::sin(a) * side / 2;
    return quadAt(centre + Vec2(-c + s, -s - c), centre + Vec2(c + s, s - c), centre + Vec2(c - s, s + c),
                  centre + Vec2(-c - s, -s + c), color);
}

// 8 x 8 texels of varied colour and alpha, including fully transparent ones.
Texture* patterned(bool premultiplied) {
    std::vector<Color4B> texels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Alpha is 0 along every fourth diagonal and otherwise runs from 60 at x = 0 to 235 at
            // x = 7. The straight version keeps its colour under zero alpha, so filtering next to
            // those texels exercises the difference between straight and premultiplied blending.
            const uint8_t a = uint8_t((x + y) % 4 == 0 ? 0 : 60 + 25 * x);
            Color4B c(uint8_t(30 * x), uint8_t(255 - 30 * y), uint8_t(40 + 20 * (x ^ y)), a);
            texels.push_back(premultiplied ? eng::pixel::premultiplied(c) : c);
        }
    }
    return rendertest::textureOf(8, 8, texels, premultiplied);
}

// The textures are held by the fixture, so they outlive both the renderer and the context, which
// TearDown drops first. harness_ is built with the fixture object and therefore exists before
// SetUp makes any texture.
class GlesRendererTest : public testing::Test {
protected:
    void SetUp() override {
        context_ = eng::EglOffscreenContext::create(160, 120);
        // A failed assertion here ends SetUp and the test body is skipped, but TearDown still
        // runs, with pointers that may be null; reset() accepts that.
        ASSERT_TRUE(context_) << "no windowless OpenGL ES context";
        renderer_ = GlesRenderer::create();
        ASSERT_TRUE(renderer_);
        renderer_->setReleaseTexturePixels(false);  // the software target draws the same textures
        straight_ = patterned(false);
        premultiplied_ = patterned(true);
    }
    void TearDown() override {
        // The renderer goes first, while the context its GL objects belong to still exists.
        renderer_.reset();
        context_.reset();
    }

    // Every kind of call a scene makes: plain and translucent fills, straight and premultiplied
    // textures tinted and faded, turned, magnified, a quad that is no parallelogram, texels
    // shown one per pixel, and nested clips.
    void scene(Renderer& r) const {
        r.drawQuad(nullptr, rectQuad(0, 0, 160, 120, Color4B(30, 60, 90, 255)));
        r.drawQuad(nullptr, rectQuad(5, 5, 60, 30, Color4B(250, 200, 10, 128)));
        r.drawQuad(straight_.get(), turned(Vec2(40, 70), 44, 30, Color4B(255, 200, 100, 200)));
        r.drawQuad(premultiplied_.get(), rectQuad(90, 60, 48, 48, Color4B(100, 100, 100, 100)));
        r.drawQuad(straight_.get(), quadAt(Vec2(70, 5), Vec2(150, 10), Vec2(130, 50), Vec2(85, 40), Color4B(255, 255, 255, 255)));
        // One texel per pixel holds at scale 1 only; at 0.75 the same quad covers 6 x 6 pixels.
        r.drawQuad(premultiplied_.get(), rectQuad(2, 100, 8, 8, Color4B(255, 255, 255, 255)));
        r.pushClip(Rect(20, 20, 60, 50));
        r.drawQuad(straight_.get(), rectQuad(10, 10, 50, 50, Color4B(255, 255, 255, 255)));
        // The overlap with the outer clip is x 50 to 80 and y 20 to 40.5. The half point puts the
        // top edge inside a pixel row, so both renderers have to round clip edges alike.
        r.pushClip(Rect(50, 10, 50, 30.5f));
        r.drawQuad(nullptr, rectQuad(0, 0, 160, 120, Color4B(255, 0, 0, 160)));
        r.popClip();
        // Lies wholly above the inner clip, so it shows only if popClip brought the outer one
        // back; that clip then cuts it at y 70.
        r.drawQuad(nullptr, rectQuad(60, 55, 10, 30, Color4B(0, 255, 0, 255)));
        r.popClip();
    }

    std::unique_ptr<eng::EglOffscreenContext> context_;
    std::unique_ptr<GlesRenderer> renderer_;
    RefPtr<Texture> straight_, premultiplied_;
    mrtest::Harness harness_{mrtest::Harness::Options{eng::Size(160, 120), false}};
};

TEST_F(GlesRendererTest, DrawsWhatTheSoftwareTargetDraws) {
    auto draw = [this](Renderer& r) { scene(r); };
    // The scene stays 160 x 120 points; the pictures are 160 x 120 and 120 x 90 pixels.
    for (float scale : {1.f, 0.75f}) {
        SCOPED_TRACE(scale);
        const int w = int(160 * scale), h = int(120 * scale);
        const PixelBuffer software = glestest::drawSoftware(w, h, scale, draw);
        EXPECT_TRUE(glestest::picturesAgree("mixed-frame", software, glestest::drawFrame(*renderer_, w, h, scale, draw)));
        // The offscreen picture starts opaque black, which does not matter here because the
        // scene's first fill is opaque and covers everything.
        EXPECT_TRUE(glestest::picturesAgree("mixed-offscreen", software, glestest::drawOffscreen(*renderer_, w, h, scale, draw)));
    }
}

TEST_F(GlesRendererTest, TheComparisonCatchesAMisplacedClip) {
    // The rule the picture tests rely on must fail a clip one pixel row off.
    auto shifted = [](Renderer& r) {
        r.drawQuad(nullptr, rectQuad(0, 0, 160, 120, Color4B(30, 60, 90, 255)));
        r.pushClip(Rect(20, 21, 60, 50));
        r.drawQuad(nullptr, rectQuad(0, 0, 160, 120, Color4B(255, 255, 255, 255)));
        r.popClip();
    };
    auto right = [](Renderer& r) {
        r.drawQuad(nullptr, rectQuad(0, 0, 160, 120, Color4B(30, 60, 90, 255)));
        r.pushClip(Rect(20, 20, 60, 50));
        r.drawQuad(nullptr, rectQuad(0, 0, 160, 120, Color4B(255, 255, 255, 255)));
        r.popClip();
    };
    // Two rows of 60 pixels differ, 120 of 19200, which leaves 99.375 % within tolerance, below
    // the 99.5 % needed. A 16 x 16 block crossed by such a row also fails: the channels differ by
    // 225, 195, 165 and 0, a mean of 146.25 over one row in sixteen, about 9.1 against the limit
    // of 8. comparePictures is called directly so that this expected mismatch writes no picture
    // files.
    EXPECT_FALSE(glestest::comparePictures(glestest::drawSoftware(160, 120, 1, right),
                                           glestest::drawFrame(*renderer_, 160, 120, 1, shifted))
                     .passes());
}

TEST_F(GlesRendererTest, BatchesQuadsThatShareTextureAndClip) {
    struct Case {
        const char* what;
        std::function<void(Renderer&)> draw;
        // quads counts those left after clipping; runs counts unbroken stretches of them with the
        // same texture and clip.
        uint32_t quads, runs;
    } cases[] = {
        {"one texture", [this](Renderer& r) { for (int i = 0; i < 40; ++i) r.drawQuad(straight_.get(), rectQuad(float(i), 0, 8, 8, Color4B(255, 255, 255, 255))); }, 40, 1},
        {"alternating textures",
         [this](Renderer& r) {
             // No two neighbours share a texture, so each quad is its own run. Gathering them by
             // texture would change the order in which overlapping quads are painted.
             for (int i = 0; i < 6; ++i) r.drawQuad(i % 2 ? straight_.get() : premultiplied_.get(), rectQuad(float(i), 0, 8, 8, Color4B(255, 255, 255, 255)));
         },
         6, 6},
        {"fills between clips",
         [](Renderer& r) {
             r.drawQuad(nullptr, rectQuad(0, 0, 10, 10, Color4B(255, 0, 0, 255)));
             r.drawQuad(nullptr, rectQuad(5, 0, 10, 10, Color4B(0, 255, 0, 255)));
             r.pushClip(Rect(0, 0, 50, 50));
             r.drawQuad(nullptr, rectQuad(0, 0, 10, 10, Color4B(255, 0, 0, 255)));
             r.popClip();
             // Has the same texture and clip as the first two fills, but the clipped fill came
             // between, so it starts a third run.
             r.drawQuad(nullptr, rectQuad(0, 0, 10, 10, Color4B(255, 0, 0, 255)));
         },
         4, 3},
        {"quads outside the clip left out",
         [this](Renderer& r) {
             r.pushClip(Rect(0, 0, 50, 50));
             r.drawQuad(straight_.get(), rectQuad(0, 0, 10, 10, Color4B(255, 255, 255, 255)));
             r.drawQuad(premultiplied_.get(), rectQuad(60, 0, 10, 10, Color4B(255, 255, 255, 255)));  // right of it
             r.drawQuad(premultiplied_.get(), rectQuad(0, 50.2f, 10, 10, Color4B(255, 255, 255, 255)));  // above it
             // Joins the first quad's run: the two dropped quads before it use another texture and
             // still must not split the run.
             r.drawQuad(straight_.get(), rectQuad(20, 20, 10, 10, Color4B(255, 255, 255, 255)));
             r.popClip();
         },
         2, 1},
        {"more quads than one buffer holds",
         [](Renderer& r) { for (int i = 0; i < 9000; ++i) r.drawQuad(nullptr, rectQuad(float(i % 100), 0, 2, 2, Color4B(9, 9, 9, 255))); },
         9000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glestest::drawFrame(*renderer_, 160, 120, 1, c.draw);
        // A copy, because the next drawFrame renews the renderer's statistics. This first pass
        // also uploads whatever textures the case needs, so the second can be held to zero bytes.
        const eng::GlesFrameStats first = renderer_->getFrameStats();
        glestest::drawFrame(*renderer_, 160, 120, 1, c.draw);
        const eng::GlesFrameStats& s = renderer_->getFrameStats();
        EXPECT_EQ(s.quads, c.quads);
        EXPECT_EQ(s.runs, c.runs);
        // For 9000 quads that is one run but two draw calls, with 36000 vertices in all.
        EXPECT_EQ(s.drawCalls, c.runs + (c.quads > 8192 ? 1u : 0u));  // a full buffer goes out on its own
        EXPECT_EQ(s.vertices, c.quads * 4);
        EXPECT_EQ(s.textureBytesUploaded, 0u) << "the second frame uploads nothing";
        EXPECT_LE(s.textureBinds, s.drawCalls);
        EXPECT_EQ(first.quads, s.quads);
    }
}

TEST_F(GlesRendererTest, CountsTheGpuBytesOfLiveTextures) {
    const size_t before = renderer_->getGpuTextureBytes();
    {
        // Both this reference and the autorelease pool's keep the texture alive. The pool's goes
        // at the step below and this one at the closing brace, so the texture is gone before the
        // last count.
        RefPtr<Texture> big = rendertest::solidTexture(64, 32, Color4B(1, 2, 3, 255));
        glestest::drawFrame(*renderer_, 160, 120, 1, [&](Renderer& r) { r.drawQuad(big.get(), rectQuad(0, 0, 10, 10, Color4B(255, 255, 255, 255))); });
        EXPECT_EQ(renderer_->getGpuTextureBytes(), before + 64 * 32 * 4);
        harness_.step();  // the autorelease pool lets go of its reference
    }
    // No frame is drawn in between, so the count has to drop when the texture dies, not at the
    // next draw.
    EXPECT_EQ(renderer_->getGpuTextureBytes(), before) << "a texture that is gone frees its copy";
}

TEST_F(GlesRendererTest, RedrawsTheSamePictureAfterTheContextIsLostAndRestored) {
    auto draw = [this](Renderer& r) { scene(r); };
    const PixelBuffer before = glestest::drawFrame(*renderer_, 160, 120, 1, draw);

    // The renderer hears of the loss before the context is destroyed, so it can forget its GL
    // names instead of using them later.
    renderer_->contextLost();
    context_.reset();  // the context and every GL name in it are gone
    // Made and first drawn while no context exists, so it has never had a GPU copy. The last
    // comparison shows that this failed attempt does not keep it from being uploaded after the
    // restore.
    RefPtr<Texture> newcomer = rendertest::solidTexture(4, 4, Color4B(0, 0, 255, 255));
    auto withNewcomer = [&](Renderer& r) {
        scene(r);
        r.drawQuad(newcomer.get(), rectQuad(100, 10, 20, 20, Color4B(255, 255, 255, 255)));
    };
    renderer_->beginFrame(eng::Size(160, 120));  // drawing while lost makes no GL call
    withNewcomer(*renderer_);
    renderer_->endFrame();

    context_ = eng::EglOffscreenContext::create(160, 120);
    ASSERT_TRUE(context_);
    ASSERT_TRUE(renderer_->restore());
    const PixelBuffer after = glestest::drawFrame(*renderer_, 160, 120, 1, draw);
    // The same renderer draws the same calls, so exact equality is asked for, not the tolerance.
    EXPECT_EQ(before.rgba, after.rgba);
    EXPECT_TRUE(glestest::picturesAgree("restored-newcomer", glestest::drawSoftware(160, 120, 1, withNewcomer),
                                        glestest::drawFrame(*renderer_, 160, 120, 1, withNewcomer)));
}

TEST_F(GlesRendererTest, ATextureFromAFileLetsGoOfItsPixelsAndIsDecodedAgainOnRestore) {
    renderer_->setReleaseTexturePixels(true);
    RefPtr<Texture> atlas = eng::TextureCache::instance().addImage(MR_TEST_FIXTURES_DIR "/textures/atlas.png");
    ASSERT_TRUE(atlas);
    // Has to be read before the first GL frame, which empties the atlas's own pixels. The copy
    // made from it gives the software renderer something to draw.
    const std::vector<uint8_t> pixels = atlas->getPixels();
    RefPtr<Texture> copy = Texture::createWithRGBA(atlas->getPixelsWide(), atlas->getPixelsHigh(), pixels,
                                                   atlas->hasPremultipliedAlpha());
    auto drawAtlas = [](Texture* t) {
        // Captures the pointer by value, since the parameter is gone once drawAtlas returns. The
        // caller's RefPtr keeps the texture itself alive.
        return [t](Renderer& r) { r.drawQuad(t, rectQuad(0, 0, 150, 110, Color4B(255, 255, 255, 255))); };
    };
    const PixelBuffer software = glestest::drawSoftware(160, 120, 1, drawAtlas(copy.get()));
    const PixelBuffer first = glestest::drawFrame(*renderer_, 160, 120, 1, drawAtlas(atlas.get()));
    EXPECT_TRUE(atlas->getPixels().empty()) << "the GPU copy is the only one";
    EXPECT_FALSE(copy->getPixels().empty()) << "a texture made in memory keeps its pixels";
    EXPECT_TRUE(glestest::picturesAgree("atlas", software, first));

    renderer_->contextLost();
    context_ = eng::EglOffscreenContext::create(160, 120);
    ASSERT_TRUE(renderer_->restore());
    // The atlas holds no pixels in memory by now, so a matching picture means its texels were read
    // from the file again.
    EXPECT_EQ(glestest::drawFrame(*renderer_, 160, 120, 1, drawAtlas(atlas.get())).rgba, first.rgba);
    // The cache is shared by the whole process; emptying it keeps the atlas from reaching later
    // tests.
    eng::TextureCache::instance().removeAllTextures();
}

TEST_F(GlesRendererTest, RenderTexturesDrawThroughTheFramebufferObject) {
    RefPtr<eng::LayerColor> layer = eng::LayerColor::create(Color4B(200, 40, 40, 180), 30, 20);
    layer->setPosition(5, 6);
    // Rendered before an offscreen drawer is set, so this one is the software reference.
    eng::RenderTexture* software = eng::RenderTexture::create(40, 30, 2);
    software->render(layer.get());
    eng::setOffscreenDrawer(renderer_.get());
    eng::RenderTexture* gles = eng::RenderTexture::create(40, 30, 2);
    gles->render(layer.get());
    // The drawer is a global raw pointer, so it is cleared before TearDown destroys the renderer.
    eng::setOffscreenDrawer(nullptr);
    EXPECT_TRUE(glestest::picturesAgree("render-texture", software->getImage(), gles->getImage()));
    // The corner lies outside the layer, which begins 5 points in from the left, so it still shows
    // the starting content.
    EXPECT_EQ(gles->getImage().pixel(0, 0), Color4B(0, 0, 0, 0)) << "a render texture starts transparent";
}

// Bad input draws a defined picture and says so once.
TEST_F(GlesRendererTest, ATextureLargerThanTheContextHoldsIsDrawnFromASmallerCopy) {
    renderer_->setTextureSizeLimit(16);
    std::vector<Color4B> texels;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) texels.push_back(x < 32 ? (y < 32 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255)) : Color4B(0, 0, 255, 255));
    RefPtr<Texture> huge = rendertest::textureOf(64, 64, texels);
    auto draw = [&](Renderer& r) { r.drawQuad(huge.get(), rectQuad(0, 0, 64, 64, Color4B(255, 255, 255, 255))); };
    const PixelBuffer once = glestest::drawFrame(*renderer_, 160, 120, 1, draw);
    // The second frame is there for the log count: the message must not appear again.
    glestest::drawFrame(*renderer_, 160, 120, 1, draw);
    EXPECT_EQ(harness_.countLogged("GlesRenderer: texture (generated) is 64x64, more than this context's 16 a side; drawn from a 16x16 copy"), 1);
    // Rows from the top: the picture's top half (texture rows 0-31) is red on the left.
    EXPECT_EQ(once.pixel(10, 120 - 54), Color4B(255, 0, 0, 255));
    // Ten rows above the bottom falls in the quad's lower half, texture rows 32 to 63. One texel
    // of the 16 x 16 copy spans 4 points, so the sampled pixels stay well clear of any colour
    // border that filtering would blur.
    EXPECT_EQ(once.pixel(10, 120 - 10), Color4B(0, 255, 0, 255));
    EXPECT_EQ(once.pixel(50, 120 - 30), Color4B(0, 0, 255, 255));
}

TEST_F(GlesRendererTest, FailuresLogOnceAndLeaveADefinedPicture) {
    // A shader that does not compile: no renderer.
    const eng::GlesShaderSources broken{eng::glesQuadShaders().vertex, "void main() { gl_FragColor = undefined; }"};
    EXPECT_FALSE(GlesRenderer::create(broken));
    // Only the beginning is matched, as the text after it comes from the driver's shader compiler.
    EXPECT_TRUE(harness_.loggedContaining("GlesRenderer: cannot build the quad shaders: fragment shader:"));

    // A framebuffer the context cannot make: the render texture is drawn in software instead.
    renderer_->setTextureSizeLimit(16);
    RefPtr<eng::LayerColor> layer = eng::LayerColor::create(Color4B(0, 200, 0, 255), 10, 10);
    eng::setOffscreenDrawer(renderer_.get());
    // Both rounds must give the right picture, while the message is logged for the first alone.
    for (int i = 0; i < 2; ++i) {
        eng::RenderTexture* rt = eng::RenderTexture::create(32, 32);
        rt->render(layer.get());
        // Row 30 of 32 is near the bottom, inside the 10 x 10 layer at the lower left.
        EXPECT_EQ(rt->getImage().pixel(2, 30), Color4B(0, 200, 0, 255));
    }
    eng::setOffscreenDrawer(nullptr);
    EXPECT_EQ(harness_.countLogged("GlesRenderer: cannot draw into a 32x32 framebuffer (status 0x8cd6); drawing it in software"), 1);

    // The context lost in the middle of a frame: the rest is dropped, the picture read is the
    // clear colour.
    renderer_->setClearColor(Color4B(10, 20, 30, 255));
    renderer_->beginFrame(eng::Size(160, 120));
    // At 8 x 8 this texture fits the limit of 16 set above, so no message about a smaller copy
    // gets mixed in.
    renderer_->drawQuad(straight_.get(), rectQuad(0, 0, 50, 50, Color4B(255, 255, 255, 255)));
    renderer_->contextLost();
    renderer_->drawQuad(straight_.get(), rectQuad(0, 0, 50, 50, Color4B(255, 255, 255, 255)));
    // Clip calls must also be accepted after the loss, so that a scene caught in mid-frame can
    // finish its balanced pushes and pops.
    renderer_->pushClip(Rect(0, 0, 5, 5));
    renderer_->popClip();
    renderer_->endFrame();
    PixelBuffer picture;
    EXPECT_FALSE(renderer_->readPixels(picture));
    // Read twice to show that the message comes once. Each call returns false, yet the picture is
    // still filled in at full size.
    EXPECT_FALSE(renderer_->readPixels(picture));
    // The rectangle covers the whole picture, so the colour given for the outside is never
    // compared.
    EXPECT_TRUE(rendertest::onlyRectIs(picture, eng::PixelRect{0, 0, 160, 120}, Color4B(10, 20, 30, 255), Color4B()));
    EXPECT_EQ(harness_.countLogged("GlesRenderer: the context was lost during a frame; the rest of it is not drawn"), 1);
    EXPECT_EQ(harness_.countLogged("GlesRenderer: the context is lost; the picture read is the clear colour"), 1);

    // No context at all: neither a renderer nor a restore.
    context_->releaseCurrent();
    EXPECT_FALSE(GlesRenderer::create());
    EXPECT_TRUE(harness_.logged("GlesRenderer: needs a current OpenGL ES 2.0 context (no context is current)"));
    EXPECT_FALSE(renderer_->restore());
}

}  // namespace
