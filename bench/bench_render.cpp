// One 1136 x 640 frame drawn by the software target: an opaque backdrop and 300 soft-edged
// 64 x 64 sprites, each a different region of one 2048 x 2048 atlas page (16 MB, far larger than
// the caches nearest the core), at positions with fractions of a pixel as scrolling leaves them:
// shown one texel per pixel (so every read is filtered with one step of a texel along the row),
// or turned and scaled, or half faded. Each frame is also drawn by pixman doing the same work,
// timed in the same iterations. Then a played run's whole frame, logic and drawing, as the
// desktop window shows it.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSummary.h"
#ifdef MR_BENCH_HAS_HARNESS
#include "bench/BenchGame.h"
#endif
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/QuadRasterizer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/Texture.h"

namespace {

constexpr int kWidth = 1136, kHeight = 640, kSprites = 300, kSide = 64;
constexpr int kAtlasSide = 2048, kRegionsPerRow = kAtlasSide / kSide;
const eng::Color4B kBackdrop(20, 30, 60, 255);

// An atlas page of marbles, premultiplied: in each 64 x 64 region an opaque disc whose edge fades
// out over two texels, each region's colours its own.
eng::Texture* marbleAtlas() {
    std::vector<uint8_t> px(size_t(kAtlasSide) * kAtlasSide * 4);
    for (int y = 0; y < kAtlasSide; ++y) {
        for (int x = 0; x < kAtlasSide; ++x) {
            const int lx = x % kSide, ly = y % kSide, region = (y / kSide) * kRegionsPerRow + x / kSide;
            const float dx = float(lx) + 0.5f - kSide / 2.f, dy = float(ly) + 0.5f - kSide / 2.f;
            const float edge = kSide / 2.f - std::sqrt(dx * dx + dy * dy);
            const float a = edge >= 2.f ? 1.f : (edge <= 0.f ? 0.f : edge / 2.f);
            const uint8_t alpha = uint8_t(a * 255.f + 0.5f);
            auto premultiplied = [&](int c) { return uint8_t((c * alpha + 127) / 255); };
            uint8_t* p = &px[(size_t(y) * kAtlasSide + size_t(x)) * 4];
            p[0] = premultiplied((40 + lx * 3 + region * 7) & 255);
            p[1] = premultiplied((200 - ly * 2 + region * 13) & 255);
            p[2] = premultiplied((180 + region * 29) & 255);
            p[3] = alpha;
        }
    }
    return eng::Texture::createWithRGBA(kAtlasSide, kAtlasSide, std::move(px), true);
}

// The atlas region sprite `i` shows: spread over the whole page.
int regionOf(int i) { return i * (kRegionsPerRow * kRegionsPerRow) / kSprites; }
int regionX(int region) { return (region % kRegionsPerRow) * kSide; }
int regionY(int region) { return (region / kRegionsPerRow) * kSide; }

enum Look { OneToOne = 0, TurnedAndScaled = 1, Faded = 2 };

eng::Node* buildFrame(Look look, eng::Texture* atlas) {
    eng::Node* root = eng::Node::create();
    root->addChild(eng::LayerColor::create(kBackdrop, kWidth, kHeight));
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(0, kWidth), y(0, kHeight), angle(0, 359);
    std::uniform_real_distribution<float> fraction(0.f, 1.f), scale(0.6f, 1.4f);
    for (int i = 0; i < kSprites; ++i) {
        const int region = regionOf(i);
        eng::SpriteFrame* frame = eng::SpriteFrame::create(
            atlas, eng::Rect(float(regionX(region)), float(regionY(region)), float(kSide), float(kSide)));
        eng::Sprite* s = eng::Sprite::createWithSpriteFrame(frame);
        const float px = float(x(rng)) + fraction(rng), py = float(y(rng)) + fraction(rng);
        s->setPosition(px, py);
        if (look == TurnedAndScaled) {
            s->setRotation(float(angle(rng)));
            s->setScale(scale(rng));
        }
        if (look == Faded) s->setOpacity(128);
        root->addChild(s);
    }
    return root;
}

// Keeps the quads a frame draws, so that pixman can be given the same ones.
class QuadRecorder : public eng::Renderer {
public:
    std::vector<eng::Quad> textured;
    void beginFrame(eng::Size) override {}
    void drawQuad(const eng::Texture* texture, const eng::Quad& quad) override {
        if (texture) textured.push_back(quad);
    }
    void pushClip(const eng::Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
};

pixman_fixed_t fixedOf(float v) { return pixman_double_to_fixed(double(v)); }

// One sprite as pixman draws it: the pixels whose centres the quad covers (their bounding box
// when turned), the source picture, and the transform from those pixels to its texels.
struct PixmanSprite {
    pixman_image_t* source = nullptr;  // not owned
    pixman_transform_t transform;
    int x = 0, y = 0, width = 0, height = 0;
};

// The 300 sprites drawn by pixman, the same quads as the engine's: OVER into a premultiplied
// a8r8g8b8 image of the same bytes (the channels' order does not change OVER), after the same
// opaque fill. Filtered bilinearly as the engine filters. Sprites that are only moved read the
// whole atlas page (clamped at its edge), as the engine does, so their edges mix the same
// neighbouring texels and nearly every sprite takes pixman's covered fast path; turned ones read
// their own region with transparent outside, so the parts of their bounding box outside the
// quad add nothing.
class PixmanFrame {
public:
    PixmanFrame(const eng::Texture& atlas, const std::vector<eng::Quad>& quads, const eng::SoftwareRenderer& pixels,
                bool faded)
        : dest_(kWidth * kHeight) {
        uint32_t* texels = const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(atlas.getPixels().data()));
        const int stride = kAtlasSide * 4;
        page_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kAtlasSide, kAtlasSide, texels, stride);
        pixman_image_set_repeat(page_, PIXMAN_REPEAT_PAD);
        pixman_image_set_filter(page_, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        target_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, dest_.data(), kWidth * 4);
        if (faded) {
            const pixman_color_t half{0x8080, 0x8080, 0x8080, 0x8080};  // 128 of 255
            mask_ = pixman_image_create_solid_fill(&half);
        }
        for (const eng::Quad& q : quads) add(q, pixels, texels, stride);
    }
    ~PixmanFrame() {
        for (pixman_image_t* r : regions_) pixman_image_unref(r);
        if (mask_) pixman_image_unref(mask_);
        pixman_image_unref(target_);
        pixman_image_unref(page_);
    }
    PixmanFrame(const PixmanFrame&) = delete;
    PixmanFrame& operator=(const PixmanFrame&) = delete;

    void draw() {
        // The engine's bytes are R, G, B, A; a8r8g8b8 puts blue first in memory.
        const pixman_color_t backdrop{uint16_t(kBackdrop.b * 257), uint16_t(kBackdrop.g * 257),
                                      uint16_t(kBackdrop.r * 257), 0xffff};
        const pixman_box32_t all{0, 0, kWidth, kHeight};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, target_, &backdrop, 1, &all);
        for (PixmanSprite& s : sprites_) {
            pixman_image_set_transform(s.source, &s.transform);
            pixman_image_composite32(PIXMAN_OP_OVER, s.source, mask_, target_, int16_t(s.x), int16_t(s.y), 0, 0,
                                     int16_t(s.x), int16_t(s.y), s.width, s.height);
        }
    }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(dest_.data()); }

private:
    void add(const eng::Quad& q, const eng::SoftwareRenderer& pixels, uint32_t* texels, int stride) {
        eng::Vec2 p[4], t[4];
        for (int i = 0; i < 4; ++i) {
            p[i] = pixels.toPixels(q.corners[i]);
            t[i] = eng::Vec2(q.uv[i].x * kAtlasSide, q.uv[i].y * kAtlasSide);
        }
        // Texels as an affine function of the pixel: t = t0 + M (p - p0), from three corners.
        const eng::Vec2 e1 = p[1] - p[0], e2 = p[3] - p[0], d1 = t[1] - t[0], d2 = t[3] - t[0];
        const float det = e1.cross(e2);
        if (!(std::fabs(det) > 1e-6f)) return;
        const float dsdx = e2.y / det, dsdy = -e2.x / det, dtdx = -e1.y / det, dtdy = e1.x / det;
        const float dudx = d1.x * dsdx + d2.x * dtdx, dudy = d1.x * dsdy + d2.x * dtdy;
        const float dvdx = d1.y * dsdx + d2.y * dtdx, dvdy = d1.y * dsdy + d2.y * dtdy;
        float u0 = t[0].x - dudx * p[0].x - dudy * p[0].y, v0 = t[0].y - dvdx * p[0].x - dvdy * p[0].y;
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (const eng::Vec2& c : p) {
            minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
        }
        PixmanSprite s;
        s.source = page_;
        const bool level = std::fabs(dudy) < 1e-4f && std::fabs(dvdx) < 1e-4f;
        if (!level) {
            // Its own region, nothing outside it.
            const int rx = int(std::floor(std::min({t[0].x, t[1].x, t[2].x, t[3].x}) + 0.5f));
            const int ry = int(std::floor(std::min({t[0].y, t[1].y, t[2].y, t[3].y}) + 0.5f));
            s.source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide,
                                                texels + size_t(ry) * kAtlasSide + size_t(rx), stride);
            pixman_image_set_repeat(s.source, PIXMAN_REPEAT_NONE);
            pixman_image_set_filter(s.source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            regions_.push_back(s.source);
            u0 -= float(rx);
            v0 -= float(ry);
        }
        // Pixels whose centres lie inside, by the engine's rounding; clipped to the picture.
        s.x = std::max(0, int(std::ceil(minX - 0.5f)));
        s.y = std::max(0, int(std::ceil(minY - 0.5f)));
        s.width = std::min(kWidth, int(std::ceil(maxX - 0.5f))) - s.x;
        s.height = std::min(kHeight, int(std::ceil(maxY - 0.5f))) - s.y;
        if (s.width <= 0 || s.height <= 0) return;
        pixman_transform_t& m = s.transform;
        m.matrix[0][0] = fixedOf(dudx), m.matrix[0][1] = fixedOf(dudy), m.matrix[0][2] = fixedOf(u0);
        m.matrix[1][0] = fixedOf(dvdx), m.matrix[1][1] = fixedOf(dvdy), m.matrix[1][2] = fixedOf(v0);
        m.matrix[2][0] = 0, m.matrix[2][1] = 0, m.matrix[2][2] = pixman_fixed_1;
        sprites_.push_back(s);
    }

    std::vector<uint32_t> dest_;
    pixman_image_t* page_ = nullptr;
    pixman_image_t* target_ = nullptr;
    pixman_image_t* mask_ = nullptr;
    std::vector<pixman_image_t*> regions_;
    std::vector<PixmanSprite> sprites_;
};

// Every iteration's wall time, kept for the distribution of frame times.
class FrameSamples {
public:
    template <typename Fn>
    double time(Fn&& frame) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        samples_.push_back(s * 1e3);
        return s;
    }
    template <typename Fn>
    void time(benchmark::State& state, Fn&& frame) {
        state.SetIterationTime(time(frame));
    }
    void report(benchmark::State& state, const std::string& prefix = "ms_") const {
        bench::setDistributionCounters(state, bench::distributionOf(samples_), prefix);
    }

private:
    std::vector<double> samples_;
};

// Frames timed for each look; MR_BENCH_FRAMES=<n> sets another count (fewer, for a run under
// callgrind).
long framesPerLook() {
    const char* n = std::getenv("MR_BENCH_FRAMES");
    return n && std::atol(n) > 0 ? std::atol(n) : 1000;
}

// MR_BENCH_SPANS=eight draws the engine's frames with its eight-pixel spans only (what processors
// with AVX2 and without AVX-512 run), =four with its four-pixel ones (without AVX2), =single pixel
// by pixel; otherwise with the widest this processor runs.
std::string chosenSpans() {
    const char* paths = std::getenv("MR_BENCH_SPANS");
    return paths ? paths : "";
}

void chooseSpanPaths() {
    const std::string chosen = chosenSpans();
    eng::setSpanPaths(chosen == "eight"    ? eng::SpanPaths::EightPixels
                      : chosen == "four"   ? eng::SpanPaths::FourPixels
                      : chosen == "single" ? eng::SpanPaths::PixelByPixel
                                           : eng::SpanPaths::Widest);
}

// The most pixels a step of the engine's spans draws in this run.
int spanWidth() {
    const std::string chosen = chosenSpans();
    const int widest = eng::widestSpanPixels();
    if (chosen == "single") return 1;
    if (chosen == "four") return 4;
    if (chosen == "eight") return std::min(widest, 8);
    return widest;
}

// The engine's frame and pixman's, in every iteration, their order alternating, so that the
// machine's load falls on both alike. The iteration's time is the engine's.
void BM_SoftwareFrame(benchmark::State& state) {
    const Look look = static_cast<Look>(state.range(0));
    chooseSpanPaths();
    eng::RefPtr<eng::Texture> atlas(marbleAtlas());
    eng::RefPtr<eng::Node> root(buildFrame(look, atlas.get()));
    eng::AutoreleasePool::instance().drain();
    eng::SoftwareRenderer renderer(kWidth, kHeight);
    QuadRecorder recorder;
    root->visit(recorder, eng::Affine::identity());
    PixmanFrame reference(*atlas, recorder.textured, renderer, look == Faded);
    auto ours = [&] {
        renderer.beginFrame(eng::Size(kWidth, kHeight));
        root->visit(renderer, eng::Affine::identity());
        renderer.endFrame();
    };
    FrameSamples samples, pixmanSamples;
    bool pixmanFirst = false;
    for (auto _ : state) {
        if (pixmanFirst) pixmanSamples.time([&] { reference.draw(); });
        const double s = samples.time(ours);
        if (!pixmanFirst) pixmanSamples.time([&] { reference.draw(); });
        pixmanFirst = !pixmanFirst;
        state.SetIterationTime(s);
        benchmark::DoNotOptimize(renderer.image().rgba.data());
        benchmark::DoNotOptimize(reference.bytes());
        benchmark::ClobberMemory();
    }
    samples.report(state);
    pixmanSamples.report(state, "pixman_ms_");
    // How far the two pictures are apart: the largest difference of a channel, and the share
    // of channels that differ at all.
    const uint8_t* a = renderer.image().rgba.data();
    const uint8_t* b = reference.bytes();
    const size_t n = size_t(kWidth) * kHeight * 4;
    int largest = 0;
    size_t differing = 0;
    for (size_t i = 0; i < n; ++i) {
        const int d = std::abs(int(a[i]) - int(b[i]));
        largest = std::max(largest, d);
        differing += d != 0;
    }
    state.counters["pixman_largest_difference"] = largest;
    state.counters["pixman_differing_share"] = double(differing) / double(n);
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SoftwareFrame)->ArgName("look")->Arg(OneToOne)->Arg(TurnedAndScaled)->Arg(Faded)->Iterations(framesPerLook())
    ->UseManualTime()->Unit(benchmark::kMillisecond);

#ifdef MR_BENCH_HAS_HARNESS
// A played run, frame by frame as the window runs it: the game's logic, then the whole picture
// drawn by the software target at the design size. A fresh run when one ends.
void BM_RunFrameDrawn(benchmark::State& state) {
    auto game = std::make_unique<benchgame::Game>();
    if (benchgame::skipUnlessReady(*game, state)) return;
    game->startRun();
    eng::Director& director = eng::Director::instance();
    eng::SoftwareRenderer renderer(kWidth, kHeight, director.getPixelsPerPoint());
    director.setRenderer(&renderer);
    FrameSamples samples;
    for (auto _ : state) {
        KRGameLayer* layer = game->scene->getGameLayer();
        if (!layer || layer->isEnded() || !game->scene->getGameUI()) {
            state.PauseTiming();
            director.setRenderer(nullptr);
            game.reset();
            game = std::make_unique<benchgame::Game>();
            game->startRun();
            director.setRenderer(&renderer);
            layer = game->scene->getGameLayer();
            state.ResumeTiming();
        }
        if (layer) benchgame::playOneFrameOfInput(*layer);
        samples.time(state, [&] { director.stepFrame(benchgame::kFrame); });
    }
    director.setRenderer(nullptr);
    samples.report(state);
}
BENCHMARK(BM_RunFrameDrawn)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

void summarise(const bench::Results& r) {
    const struct {
        const char* benchmark;
        const char* figure;
        double medianTargetMs;
    } looks[] = {
        {"BM_SoftwareFrame/look:0", "render_frame_one_to_one", 1.5},
        {"BM_SoftwareFrame/look:1", "render_frame_turned_and_scaled", 4},
        {"BM_SoftwareFrame/look:2", "render_frame_faded", 4},
    };
    chooseSpanPaths();
    bench::printFigure("render_spans_pixels_at_a_time", double(spanWidth()), "");
    for (const auto& look : looks) {
        if (!r.ran(look.benchmark)) continue;
        const std::string figure = look.figure;
        const bench::Distribution d = r.distribution(look.benchmark, "ms_");
        const bench::Distribution p = r.distribution(look.benchmark, "pixman_ms_");
        bench::printDistribution(figure, d, "ms");
        bench::printDistribution(figure + "_pixman", p, "ms");
        bench::printFigure(figure + "_pixman_largest_difference",
                           r.worstCounter(look.benchmark, "pixman_largest_difference"), "of 255");
        bench::printFigure(figure + "_pixman_differing_share",
                           r.worstCounter(look.benchmark, "pixman_differing_share"), "");
        // Both sides on one line: median, then the worst (p99, max).
        std::printf("figure %s_beside_pixman: ours %.3g ms (p99 %.3g, max %.3g) | pixman %.3g ms (p99 %.3g, max %.3g)\n",
                    figure.c_str(), d.median, d.p99, d.max, p.median, p.p99, p.max);
        bench::printRatio(figure + "_over_pixman", d.median, p.median, 1.0, true);
        bench::printBound(figure + "_median_ms", d.median, look.medianTargetMs, true);
    }
    if (r.ran("BM_RunFrameDrawn")) {
        const bench::Distribution d = r.distribution("BM_RunFrameDrawn", "ms_");
        bench::printDistribution("run_frame_drawn", d, "ms");
        bench::printBound("run_frame_drawn_p99_ms", d.p99, 8, true);
    }
}

}  // namespace

MR_BENCHMARK_MAIN_WITH_SUMMARY(summarise)
