// The four- and eight-pixel span paths give the same bytes as pixel-by-pixel drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/nodes/ClippingRectNode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/PixelMath.h"
#include "engine/render/PixelVector.h"
#include "engine/render/QuadRasterizer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/TexelSampler.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "testing/Harness.h"

namespace {

using eng::pixel::Word;

TEST(FourPixelMath, OverMatchesThePixelBlendForEveryAlphaAndDestination) {
    std::mt19937 rng(11);
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t dst = 0; dst < 256; dst += 1) {
            Word src[4], under[4];
            for (int i = 0; i < 4; ++i) {
                // Channels up to 255 whatever the alpha: additive glows carry more colour than alpha.
                src[i] = (rng() & 0x00FFFFFF) | a << 24;
                under[i] = dst * 0x01010101u ^ (rng() & 0x0F0F0F0F);
            }
            uint8_t srcBytes[16], dstBytes[16], got[16];
            std::memcpy(srcBytes, src, 16);
            std::memcpy(dstBytes, under, 16);
            const eng::pixel4::Bytes out =
                eng::pixel4::over(eng::pixel4::widen(eng::pixel4::load(srcBytes)), eng::pixel4::load(dstBytes));
            eng::pixel4::store(got, out);
            for (int i = 0; i < 4; ++i) {
                Word g;
                std::memcpy(&g, got + 4 * i, 4);
                ASSERT_EQ(g, eng::pixel::over(src[i], under[i])) << "alpha " << a << " dst " << dst << " pixel " << i;
            }
        }
    }
}

TEST(FourPixelMath, TintMatchesThePixelModulateForEveryPair) {
    for (uint32_t k = 0; k < 256; ++k) {
        uint8_t bytes[16];
        for (uint32_t v = 0; v < 256; v += 16) {
            for (int i = 0; i < 16; ++i) bytes[i] = uint8_t(v + uint32_t(i));
            const Word color = k | (255 - k) << 8 | (k / 2) << 16 | k << 24;
            uint8_t got[16];
            eng::pixel4::store(got, eng::pixel4::narrow(eng::pixel4::mul255(eng::pixel4::widen(eng::pixel4::load(bytes)),
                                                                           eng::pixel4::splat(color))));
            for (int i = 0; i < 4; ++i) {
                Word texel, g;
                std::memcpy(&texel, bytes + 4 * i, 4);
                std::memcpy(&g, got + 4 * i, 4);
                ASSERT_EQ(g, eng::pixel::modulate(texel, color)) << "k " << k << " v " << v;
            }
        }
    }
}

// A read weighs each texel by the area it shares with the read's square.
TEST(FourPixelMath, ReadsWeighTheirFourTexelsByArea) {
    // 2 x 2: black, white on top; white, black below (opaque).
    const uint8_t texels[] = {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255};
    const eng::BilinearReader reader(eng::TexelSource{texels, 2, 2});
    constexpr eng::Fixed kHalf = eng::Fixed(1) << 15, kQuarter = eng::Fixed(1) << 14;
    const struct {
        eng::Fixed u, v;
        uint8_t grey;
    } cases[] = {
        {0, 0, 0},                // on the top-left texel's centre
        {kHalf * 2, 0, 255},      // on the top-right one's
        {kHalf, 0, 128},          // halfway along the top row: 127.5, rounded up
        {kQuarter, 0, 64},        // a quarter of the way: 63.75
        {kHalf, kHalf, 128},      // the middle of all four
        {kQuarter, kQuarter, 96}, // 9/16 black, 6/16 white, 1/16 black: 95.6
        {-kHalf * 4, 0, 0},       // outside: clamped to the edge texel
    };
    for (const auto& c : cases) {
        const Word w = reader.sample(c.u, c.v);
        EXPECT_EQ(w, Word(c.grey) * 0x010101u | 0xFF000000u) << c.u << "," << c.v;
    }
}

// Four reads at once, along any step or one texel apart along a row, against one by one.
TEST(FourPixelMath, FourInteriorReadsMatchFourSingleReads) {
    constexpr int kW = 37, kH = 23;
    std::mt19937 rng(5);
    std::vector<uint8_t> texels(size_t(kW) * kH * 4);
    for (uint8_t& t : texels) t = uint8_t(rng());
    const eng::TexelSource source{texels.data(), kW, kH};
    const eng::BilinearReader reader(source);
    std::uniform_int_distribution<eng::Fixed> position(0, eng::Fixed(kW - 2) << 16), row(0, eng::Fixed(kH - 2) << 16);
    std::uniform_int_distribution<eng::Fixed> step(-(eng::Fixed(3) << 16), eng::Fixed(3) << 16);
    constexpr eng::Fixed kTexel = eng::Fixed(1) << 16;
    int checked[2] = {0, 0};
    for (int n = 0; n < 20000; ++n) {
        const eng::Fixed u = position(rng), v = row(rng);
        for (int alongRow = 0; alongRow < 2; ++alongRow) {
            const eng::Fixed du = alongRow ? kTexel : step(rng), dv = alongRow ? 0 : step(rng);
            bool interior = true;
            for (int i = 0; i < 4; ++i) interior = interior && reader.interior(u + i * du, v + i * dv);
            if (!interior) continue;
            ++checked[alongRow];
            const eng::pixel4::Lanes four = alongRow ? reader.sampleFourAlongRow(u, v) : reader.sampleFourInterior(u, v, du, dv);
            uint8_t got[16];
            eng::pixel4::store(got, eng::pixel4::narrow(four));
            for (int i = 0; i < 4; ++i) {
                Word g;
                std::memcpy(&g, got + 4 * i, 4);
                ASSERT_EQ(g, reader.sample(u + i * du, v + i * dv)) << "read " << n << " pixel " << i << " along row " << alongRow;
            }
        }
    }
    EXPECT_GT(checked[0], 1000);
    EXPECT_GT(checked[1], 1000);
}

// Random scenes drawn by every span path: every byte the same.
class FourPixelSpanScene : public testing::Test {
protected:
    void TearDown() override { eng::setSpanPaths(eng::SpanPaths::Widest); }

    static eng::Texture* randomTexture(std::mt19937& rng, bool premultiplied) {
        const int w = 5 + int(rng() % 40), h = 5 + int(rng() % 40);
        std::vector<eng::Color4B> texels(size_t(w) * size_t(h));
        for (size_t i = 0; i < texels.size(); ++i) {
            // Runs of clear, opaque and part-covered texels, as real pictures have.
            const uint32_t kind = (i / 7) % 3;
            const uint8_t a = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(rng());
            uint8_t r = uint8_t(rng()), g = uint8_t(rng()), b = uint8_t(rng());
            if (premultiplied) r = uint8_t(r * a / 255), g = uint8_t(g * a / 255), b = uint8_t(b * a / 255);
            texels[i] = {r, g, b, a};
        }
        return rendertest::textureOf(w, h, texels, premultiplied);
    }

    // A premultiplied disc with a soft rim and clear corners, as the game's marbles are: whole
    // groups of clear, opaque and part-covered reads along each row.
    static eng::Texture* discTexture(std::mt19937& rng) {
        const int side = 40 + int(rng() % 30);
        std::vector<eng::Color4B> texels(size_t(side) * size_t(side));
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const float dx = float(x) + 0.5f - float(side) / 2, dy = float(y) + 0.5f - float(side) / 2;
                const float edge = float(side) / 2 - std::sqrt(dx * dx + dy * dy);
                const uint8_t a = edge >= 3.f ? 255 : edge <= 0.f ? 0 : uint8_t(edge / 3.f * 255.f);
                texels[size_t(y) * size_t(side) + size_t(x)] = {uint8_t(uint32_t(x * 5) * a / 255),
                                                               uint8_t(uint32_t(y * 3) * a / 255), uint8_t(a / 2), a};
            }
        }
        return rendertest::textureOf(side, side, texels, true);
    }

    static eng::Node* randomScene(uint32_t seed) {
        std::mt19937 rng(seed);
        eng::Node* root = eng::Node::create();
        root->addChild(eng::LayerColor::create(eng::Color4B(20, 40, 60, 255), 300, 200));
        eng::ClippingRectNode* clip = eng::ClippingRectNode::create(eng::Rect(17, 9, 190, 150));
        root->addChild(clip);
        for (int i = 0; i < 40; ++i) {
            eng::Node* parent = i % 3 == 0 ? static_cast<eng::Node*>(clip) : root;
            if (i % 9 == 4) {
                auto* fill = eng::LayerColor::create(eng::Color4B(uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())),
                                                     float(rng() % 90), float(rng() % 60));
                fill->setPosition(float(rng() % 200) - 20.f, float(rng() % 150) - 20.f);
                parent->addChild(fill);
                continue;
            }
            eng::Sprite* s = eng::Sprite::createWithTexture(randomTexture(rng, rng() % 2 == 0));
            s->setPosition(float(rng() % 2400) / 10.f, float(rng() % 1800) / 10.f);
            switch (i % 5) {
                case 0: break;  // one texel per pixel
                case 1: s->setRotation(float(rng() % 360)); s->setScale(0.4f + float(rng() % 30) / 10.f); break;
                case 2: s->setOpacity(uint8_t(rng())); break;
                case 3: s->setColor(eng::Color3B(uint8_t(rng()), uint8_t(rng()), uint8_t(rng()))); break;
                default: s->setFlippedX(true); s->setScale(float(1 + rng() % 3)); break;
            }
            parent->addChild(s);
        }
        for (int i = 0; i < 12; ++i) {
            eng::Sprite* s = eng::Sprite::createWithTexture(discTexture(rng));
            s->setPosition(float(rng() % 2400) / 10.f + 0.37f, float(rng() % 1800) / 10.f);
            switch (i % 6) {
                case 0: break;
                case 1:
                    s->setRotation(float(rng() % 360));
                    s->setScale(0.7f + float(rng() % 20) / 10.f);
                    if (i > 6) s->setOpacity(uint8_t(rng()));
                    break;
                case 2: s->setOpacity(uint8_t(rng())); break;
                case 3: s->setColor(eng::Color3B(uint8_t(rng()), uint8_t(rng()), uint8_t(rng()))); break;
                case 4: s->setFlippedX(true); s->setOpacity(uint8_t(rng())); break;
                default: s->setFlippedX(true); s->setPosition(float(rng() % 240), float(rng() % 180)); break;
            }
            (i % 4 == 0 ? static_cast<eng::Node*>(clip) : root)->addChild(s);
        }
        return root;
    }

    static std::vector<uint8_t> render(eng::Node* scene, eng::SpanPaths paths) {
        eng::setSpanPaths(paths);
        eng::SoftwareRenderer r(283, 197);
        r.beginFrame(eng::Size(283, 197));
        scene->visit(r, eng::Affine::identity());
        r.endFrame();
        return r.image().rgba;
    }

    mrtest::Harness h;
};

// The widest paths are sixteen pixels at a time for general filtered reads where the processor
// has AVX-512, eight where it has AVX2 (this one's report says which ran), else four; the eight-
// and four-pixel paths are also checked on their own.
TEST_F(FourPixelSpanScene, EveryByteMatchesPixelByPixelDrawing) {
    RecordProperty("widest_span_pixels", eng::widestSpanPixels());
    const struct {
        eng::SpanPaths paths;
        const char* name;
    } wide[] = {{eng::SpanPaths::FourPixels, "four pixels"},
                {eng::SpanPaths::EightPixels, "eight pixels"},
                {eng::SpanPaths::Widest, "widest"}};
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        eng::Node* scene = randomScene(seed);
        const std::vector<uint8_t> single = render(scene, eng::SpanPaths::PixelByPixel);
        for (const auto& w : wide) {
            const std::vector<uint8_t> got = render(scene, w.paths);
            ASSERT_EQ(got.size(), single.size());
            size_t firstDiff = got.size();
            for (size_t i = 0; i < got.size() && firstDiff == got.size(); ++i) {
                if (got[i] != single[i]) firstDiff = i;
            }
            EXPECT_EQ(firstDiff, got.size()) << w.name << ", seed " << seed << ": pixel " << firstDiff / 4 % 283 << ","
                                             << firstDiff / 4 / 283 << " differs";
        }
        size_t drawn = 0;  // pixels that are not the backdrop: the scene covers much of the frame
        for (size_t i = 0; i < single.size(); i += 4) drawn += !(single[i] == 20 && single[i + 1] == 40 && single[i + 2] == 60);
        EXPECT_GT(drawn, size_t(283 * 197 / 4)) << "seed " << seed;
    }
}

TEST_F(FourPixelSpanScene, AnOpaqueBackdropStandsInForTheClearAndAnythingElseDoesNot) {
    eng::SoftwareRenderer r(40, 30);
    r.setClearColor(eng::Color4B(255, 0, 0, 255));
    // A backdrop covering the frame: the clear colour never shows.
    eng::LayerColor* backdrop = eng::LayerColor::create(eng::Color4B(0, 0, 255, 255), 40, 30);
    r.beginFrame(eng::Size(40, 30));
    backdrop->visit(r, eng::Affine::identity());
    r.endFrame();
    EXPECT_TRUE(rendertest::onlyRectIs(r.image(), {0, 0, 40, 30}, eng::Color4B(0, 0, 255, 255), eng::Color4B()));
    // One a pixel short, or see-through: the clear colour shows where it does not cover.
    struct Case {
        float width;
        uint8_t alpha;
    } cases[] = {{39, 255}, {40, 128}};
    for (const Case& c : cases) {
        eng::LayerColor* layer = eng::LayerColor::create(eng::Color4B(0, 0, 255, c.alpha), c.width, 30);
        r.beginFrame(eng::Size(40, 30));
        layer->visit(r, eng::Affine::identity());
        r.endFrame();
        EXPECT_EQ(r.image().pixel(39, 15).r, c.alpha == 255 ? 255 : 127) << c.width << " " << int(c.alpha);
        EXPECT_EQ(r.image().pixel(39, 15).b, c.alpha == 255 ? 0 : 128) << c.width << " " << int(c.alpha);
    }
    // Nothing drawn: the frame is the clear colour.
    r.beginFrame(eng::Size(40, 30));
    r.endFrame();
    EXPECT_TRUE(rendertest::onlyRectIs(r.image(), {0, 0, 40, 30}, eng::Color4B(255, 0, 0, 255), eng::Color4B()));
}

}  // namespace
