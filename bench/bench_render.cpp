// One 1136 x 640 frame drawn by the software target: an opaque backdrop and 300 soft-edged
// 64 x 64 sprites, shown one texel per pixel, or turned and scaled (filtered), or half faded;
// then a played run's whole frame, logic and drawing, as the desktop window shows it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "bench/BenchSummary.h"
#ifdef MR_BENCH_HAS_HARNESS
#include "bench/BenchGame.h"
#endif
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/textures/Texture.h"

namespace {

constexpr int kWidth = 1136, kHeight = 640, kSprites = 300, kSide = 64;

// A marble: an opaque disc whose edge fades out over two texels, straight alpha.
eng::Texture* marbleTexture() {
    std::vector<uint8_t> px(size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float dx = float(x) + 0.5f - kSide / 2.f, dy = float(y) + 0.5f - kSide / 2.f;
            const float edge = kSide / 2.f - std::sqrt(dx * dx + dy * dy);
            const float a = edge >= 2.f ? 1.f : (edge <= 0.f ? 0.f : edge / 2.f);
            uint8_t* p = &px[(size_t(y) * kSide + size_t(x)) * 4];
            p[0] = uint8_t(40 + x * 3);
            p[1] = uint8_t(200 - y * 2);
            p[2] = 180;
            p[3] = uint8_t(a * 255.f + 0.5f);
        }
    }
    return eng::Texture::createWithRGBA(kSide, kSide, std::move(px), false);
}

enum Look { OneToOne = 0, TurnedAndScaled = 1, Faded = 2 };

eng::Node* buildFrame(Look look) {
    eng::Node* root = eng::Node::create();
    root->addChild(eng::LayerColor::create(eng::Color4B(20, 30, 60, 255), kWidth, kHeight));
    eng::Texture* texture = marbleTexture();
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(0, kWidth), y(0, kHeight), angle(0, 359);
    std::uniform_real_distribution<float> scale(0.6f, 1.4f);
    for (int i = 0; i < kSprites; ++i) {
        eng::Sprite* s = eng::Sprite::createWithTexture(texture);
        s->setPosition(float(x(rng)), float(y(rng)));
        if (look == TurnedAndScaled) {
            s->setRotation(float(angle(rng)));
            s->setScale(scale(rng));
        }
        if (look == Faded) s->setOpacity(128);
        root->addChild(s);
    }
    return root;
}

// Every iteration's wall time, kept for the distribution of frame times.
class FrameSamples {
public:
    template <typename Fn>
    void time(benchmark::State& state, Fn&& frame) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        samples_.push_back(s * 1e3);
    }
    void report(benchmark::State& state) const {
        bench::setDistributionCounters(state, bench::distributionOf(samples_), "ms_");
    }

private:
    std::vector<double> samples_;
};

void BM_SoftwareFrame(benchmark::State& state) {
    eng::RefPtr<eng::Node> root(buildFrame(static_cast<Look>(state.range(0))));
    eng::AutoreleasePool::instance().drain();
    eng::SoftwareRenderer renderer(kWidth, kHeight);
    FrameSamples samples;
    for (auto _ : state) {
        samples.time(state, [&] {
            renderer.beginFrame(eng::Size(kWidth, kHeight));
            root->visit(renderer, eng::Affine::identity());
            renderer.endFrame();
        });
        benchmark::DoNotOptimize(renderer.image().rgba.data());
        benchmark::ClobberMemory();
    }
    samples.report(state);
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SoftwareFrame)->ArgName("look")->Arg(OneToOne)->Arg(TurnedAndScaled)->Arg(Faded)->Iterations(1000)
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
    for (const auto& look : looks) {
        if (!r.ran(look.benchmark)) continue;
        const bench::Distribution d = r.distribution(look.benchmark, "ms_");
        bench::printDistribution(look.figure, d, "ms");
        bench::printBound(std::string(look.figure) + "_median_ms", d.median, look.medianTargetMs, true);
    }
    if (r.ran("BM_RunFrameDrawn")) {
        const bench::Distribution d = r.distribution("BM_RunFrameDrawn", "ms_");
        bench::printDistribution("run_frame_drawn", d, "ms");
        bench::printBound("run_frame_drawn_p99_ms", d.p99, 8, true);
    }
}

}  // namespace

MR_BENCHMARK_MAIN_WITH_SUMMARY(summarise)
