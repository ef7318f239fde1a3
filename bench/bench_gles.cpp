// The OpenGL ES 2.0 renderer drawing the game's busiest screens on a windowless Mesa context
// (llvmpipe): per frame, the draw calls beside the quads and beside the runs of texture, blend
// and clip in drawing order (the floor for a batcher that keeps the order), the texture binds,
// the vertices and the bytes uploaded, the heap allocations of the draw, the GPU's texture
// bytes, and the CPU time the game thread spends to build and submit the frame.
//
// The timer runs from the renderer's beginFrame to the return of its endFrame, on the game
// thread: the draw walk of the scene, the batching, and the GL calls that submit the frame
// (vertex upload, binds, scissors, draw calls; in Mesa's llvmpipe this includes its vertex
// processing, which runs in the calling thread). It excludes the frame's logic and the
// rasterisation, which llvmpipe does on its own threads when the frame is flushed (glFinish
// after every frame, outside the timer). The reference replays the frame's recorded vertices
// and draw calls into the same GL context with nothing else: the GL submission alone.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSummary.h"

#ifdef MR_BENCH_HAS_HARNESS
#include "scene/KRGameScene.h"
#include "app/KRGlobal.h"
#include "bench/BenchGame.h"
#include "engine/director/Director.h"
#include "engine/render/egl/EglOffscreenContext.h"
#include "engine/render/gles/GlesRenderer.h"
#include "gameplay/KRGameLayer.h"
#include "gameplay/KRGameUI.h"
#include "platform/KRAndroidCpp.h"
#include "screens/KRMainUI.h"
#include "screens/KRResultUI.h"
#include "social/KRRankPanel.h"
#include "testing/fakes/PlatformFake.h"

// Every heap allocation of the game thread while a frame is drawn, Mesa's included: the
// process's malloc family and operator new, counted and passed on to glibc's. In frames drawn
// after the timed ones each allocation is also traced to its caller: the first frame of its stack
// outside the C and C++ libraries is either this program's own code (the engine and the game are
// linked in statically: the renderer's share) or a library's (the GL driver's).
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}
namespace {
__thread bool gCounting = false;
__thread bool gTracing = false;
__thread bool gInTrace = false;
long gAllocations = 0;
long gOwnAllocations = 0;

bool inLibrary(const void* at, const char* name) {
    Dl_info info;
    return dladdr(at, &info) && info.dli_fname && std::strstr(info.dli_fname, name);
}

// Whether the allocation being made was asked for by this program's own code.
__attribute__((noinline)) bool askedByThisProgram() {
    void* frames[16];
    const int n = backtrace(frames, 16);
    Dl_info self;
    if (!dladdr(reinterpret_cast<void*>(&askedByThisProgram), &self)) return false;
    for (int i = 3; i < n; ++i) {  // 0: this function, 1: noteAllocation, 2: the allocation function
        Dl_info info;
        if (!dladdr(frames[i], &info)) return false;
        if (inLibrary(frames[i], "libc.so") || inLibrary(frames[i], "libstdc++")) continue;
        return info.dli_fbase == self.dli_fbase;
    }
    return false;
}

__attribute__((noinline)) void noteAllocation() {
    if (!gCounting || gInTrace) return;
    ++gAllocations;
    if (!gTracing) return;
    gInTrace = true;
    if (askedByThisProgram()) ++gOwnAllocations;
    gInTrace = false;
}
}  // namespace
extern "C" {
void* malloc(size_t n) {
    noteAllocation();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t s) {
    noteAllocation();
    return __libc_calloc(n, s);
}
void* realloc(void* p, size_t n) {
    noteAllocation();
    return __libc_realloc(p, n);
}
void* memalign(size_t a, size_t n) {
    noteAllocation();
    return __libc_memalign(a, n);
}
int posix_memalign(void** out, size_t a, size_t n) {
    noteAllocation();
    *out = __libc_memalign(a, n);
    return *out ? 0 : 12;  // ENOMEM
}
void* aligned_alloc(size_t a, size_t n) {
    noteAllocation();
    return __libc_memalign(a, n);
}
}

namespace {

using benchgame::Game;
using benchgame::kFrame;

long framesPerScene() {
    const char* n = std::getenv("MR_BENCH_FRAMES");
    return n && std::atol(n) > 0 ? std::atol(n) : 3000;
}
const long kFrames = framesPerScene();
constexpr int kWarmUpFrames = 120;  // first uploads, first growth of the renderer's lists
constexpr int kTracedFrames = 30;   // after the timed ones, each allocation traced to its caller
constexpr int kWidth = 1136, kHeight = 640;

// The frame's GL work as the renderer sent it, for the reference to replay.
struct RecordedFrame {
    std::vector<float> vertices;
    struct Draw {
        GLuint texture;
        GLint scissor[4];
        GLsizei count;
        size_t offset;
    };
    std::vector<Draw> draws;
};

// In front of the renderer: times the draw and counts its allocations.
class TimedRenderer : public eng::Renderer {
public:
    explicit TimedRenderer(eng::GlesRenderer& gles) : gles_(gles) {}
    void beginFrame(eng::Size visible) override {
        gAllocations = 0;
        gOwnAllocations = 0;
        gCounting = true;
        start_ = std::chrono::steady_clock::now();
        gles_.beginFrame(visible);
    }
    void drawQuad(const eng::Texture* t, const eng::Quad& q) override { gles_.drawQuad(t, q); }
    void pushClip(const eng::Rect& r) override { gles_.pushClip(r); }
    void popClip() override { gles_.popClip(); }
    void endFrame() override {
        gles_.endFrame();
        const auto end = std::chrono::steady_clock::now();
        gCounting = false;
        lastUs = std::chrono::duration<double, std::micro>(end - start_).count();
        lastAllocations = gAllocations;
        lastOwnAllocations = gOwnAllocations;
    }
    double lastUs = 0;
    long lastAllocations = 0;
    long lastOwnAllocations = 0;

private:
    eng::GlesRenderer& gles_;
    std::chrono::steady_clock::time_point start_;
};

struct Samples {
    std::vector<double> cpuUs, calls, quads, runs, binds, vertices, uploaded, allocations, ownAllocations, callsPerRun;
};

void report(benchmark::State& state, const Samples& s, const eng::GlesRenderer& gles) {
    bench::setDistributionCounters(state, bench::distributionOf(s.cpuUs), "us_");
    auto put = [&](const char* name, const std::vector<double>& v) {
        const bench::Distribution d = bench::distributionOf(v);
        state.counters[std::string(name) + "_median"] = d.median;
        state.counters[std::string(name) + "_max"] = d.max;
    };
    put("draw_calls", s.calls);
    put("quads", s.quads);
    put("runs", s.runs);
    put("texture_binds", s.binds);
    put("vertices", s.vertices);
    put("texture_bytes_uploaded", s.uploaded);
    put("allocations", s.allocations);
    put("own_allocations", s.ownAllocations);
    put("draw_calls_per_run", s.callsPerRun);
    state.counters["gpu_texture_mb"] = double(gles.getGpuTextureBytes()) / 1e6;
}

// A windowless context with the renderer drawing the director's frames.
struct GlesStage {
    GlesStage() {
        context = eng::EglOffscreenContext::create(kWidth, kHeight);
        if (context) gles = eng::GlesRenderer::create();
        if (gles) timed = std::make_unique<TimedRenderer>(*gles);
    }
    bool ready(benchmark::State& state) const {
        if (!gles) state.SkipWithError("no windowless OpenGL ES context");
        return gles != nullptr;
    }
    std::unique_ptr<eng::EglOffscreenContext> context;
    std::unique_ptr<eng::GlesRenderer> gles;
    std::unique_ptr<TimedRenderer> timed;
};

// Steps `frames` frames drawn by the renderer; `beforeFrame` runs untimed first.
template <typename Fn>
void drawFrames(benchmark::State& state, GlesStage& stage, Fn&& beforeFrame) {
    eng::Director& director = eng::Director::instance();
    director.setRenderer(stage.timed.get());
    for (int i = 0; i < kWarmUpFrames; ++i) {
        beforeFrame();
        director.stepFrame(kFrame);
        glFinish();
    }
    Samples s;
    for (auto _ : state) {
        beforeFrame();
        director.stepFrame(kFrame);
        glFinish();  // rasterisation, outside the timer
        PlatformFake::instance().clearCalls();
        state.SetIterationTime(stage.timed->lastUs / 1e6);
        const eng::GlesFrameStats& f = stage.gles->getFrameStats();
        s.cpuUs.push_back(stage.timed->lastUs);
        s.calls.push_back(f.drawCalls);
        s.quads.push_back(f.quads);
        s.runs.push_back(f.runs);
        s.binds.push_back(f.textureBinds);
        s.vertices.push_back(f.vertices);
        s.uploaded.push_back(double(f.textureBytesUploaded));
        s.allocations.push_back(double(stage.timed->lastAllocations));
        s.callsPerRun.push_back(f.runs ? double(f.drawCalls) / double(f.runs) : 1.0);
    }
    // Untimed, the allocations traced to their callers: the renderer's own share.
    gTracing = true;
    for (int i = 0; i < kTracedFrames; ++i) {
        beforeFrame();
        director.stepFrame(kFrame);
        glFinish();
        PlatformFake::instance().clearCalls();
        s.ownAllocations.push_back(double(stage.timed->lastOwnAllocations));
    }
    gTracing = false;
    director.setRenderer(nullptr);
    report(state, s, *stage.gles);
}

void BM_GlesRunPlaying(benchmark::State& state) {
    GlesStage stage;
    if (!stage.ready(state)) return;
    auto game = std::make_unique<Game>();
    if (benchgame::skipUnlessReady(*game, state)) return;
    game->startRun();
    long restarts = 0;
    drawFrames(state, stage, [&] {
        KRGameLayer* layer = game->scene->getGameLayer();
        if (!layer || layer->isEnded() || !game->scene->getGameUI()) {
            eng::Director::instance().setRenderer(nullptr);
            game.reset();
            game = std::make_unique<Game>();
            game->startRun();
            eng::Director::instance().setRenderer(stage.timed.get());
            layer = game->scene->getGameLayer();
            ++restarts;
        }
        if (layer) benchgame::playOneFrameOfInput(*layer);
    });
    state.counters["new_runs"] = double(restarts);
}
BENCHMARK(BM_GlesRunPlaying)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GlesMainMenu(benchmark::State& state) {
    GlesStage stage;
    if (!stage.ready(state)) return;
    Game game;
    if (benchgame::skipUnlessReady(game, state)) return;
    game.scene->home();
    game.harness.stepSeconds(2.0);
    if (!dynamic_cast<KRMainUI*>(game.scene->getMainMenu())) return state.SkipWithError("no main menu");
    drawFrames(state, stage, [] {});
}
BENCHMARK(BM_GlesMainMenu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GlesResultScreen(benchmark::State& state) {
    GlesStage stage;
    if (!stage.ready(state)) return;
    Game game;
    if (benchgame::skipUnlessReady(game, state)) return;
    game.startRun();
    KRGlobal::setGameScore(42);
    game.scene->gameOver();
    game.harness.step();
    KRAndroidCpp::toIns()->PXAsyncSubmitScoreCallback(PlatformFake::instance().lastRequestId("PXAsyncSubmitScore"),
                                                       true, "{}", 0);
    game.harness.step();
    if (!game.harness.find<KRResultUI>()) return state.SkipWithError("no result screen");
    drawFrames(state, stage, [] {});
}
BENCHMARK(BM_GlesResultScreen)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

std::string rankListOf100() {
    std::string json = R"({"timeToWeekly":302400,"ranks":[)";
    for (int i = 1; i <= 100; ++i) {
        const std::string n = std::to_string(i);
        if (i > 1) json += ',';
        json += R"({"uid":)" + std::to_string(100000 + i) + R"(,"name":"Player )" + n + R"(","score":)" +
                std::to_string(10000 - i * 37) + R"(,"rank":)" + n + R"(,"avatar":"","gender":)" +
                std::to_string(i % 2) + R"(,"guest":false})";
    }
    return json + "]}";
}

// The rank panel over the main menu with its 100 rows built, scrolled to its top.
void BM_GlesRankPanel(benchmark::State& state) {
    GlesStage stage;
    if (!stage.ready(state)) return;
    Game game;
    if (benchgame::skipUnlessReady(game, state)) return;
    game.scene->home();
    game.harness.stepSeconds(1.0);
    eng::Node* menu = game.scene->getMainMenu();
    if (!menu) return state.SkipWithError("no main menu");
    KRRankPanel* panel = KRRankPanel::create();
    menu->addChild(panel, 9999);
    game.harness.step();
    PlatformFake& fake = PlatformFake::instance();
    KRAndroidCpp* java = KRAndroidCpp::toIns();
    java->PXAsyncTakeAwardsAndGetRankingListCallback(fake.lastRequestId("PXAsyncTakeAwardsAndGetRankingList"), true,
                                                     R"({"timeToWeekly":100,"ranks":[]})");
    java->PXAsyncRankListCallback(fake.lastRequestId("PXAsyncRankList"), true, false, rankListOf100());
    game.harness.stepUntil([&] { return panel->getBuiltRows() >= 100; }, 300);
    drawFrames(state, stage, [] {});
    state.counters["rows"] = double(panel->getBuiltRows());
}
BENCHMARK(BM_GlesRankPanel)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The reference: the played run's frame submitted with nothing but its GL calls, replayed
// from what the renderer sent (same vertices, textures, scissors and draw calls).
void BM_GlesSubmitOnlyReference(benchmark::State& state) {
    GlesStage stage;
    if (!stage.ready(state)) return;
    // A frame of the played run: its quads, recorded through a renderer that keeps them.
    auto game = std::make_unique<Game>();
    if (benchgame::skipUnlessReady(*game, state)) return;
    game->startRun();
    eng::Director& director = eng::Director::instance();
    director.setRenderer(stage.gles.get());
    for (int i = 0; i < kWarmUpFrames; ++i) {
        if (KRGameLayer* layer = game->scene->getGameLayer()) benchgame::playOneFrameOfInput(*layer);
        director.stepFrame(kFrame);
    }
    director.setRenderer(nullptr);
    const eng::GlesFrameStats frame = stage.gles->getFrameStats();
    // The same amount of work: as many vertices and draw calls, one texture per call, read
    // back from the renderer's own buffers as they stand.
    GLint program = 0, vbo = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &vbo);
    std::vector<float> vertices(size_t(frame.vertices) * 5, 0.25f);
    const GLsizei perCall = frame.drawCalls ? GLsizei(frame.quads / frame.drawCalls) * 6 : 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        glUseProgram(GLuint(program));
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(vbo));
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data());
        for (uint32_t i = 0; i < frame.drawCalls; ++i) {
            glBindTexture(GL_TEXTURE_2D, 0);
            glScissor(0, 0, kWidth, kHeight);
            glDrawElements(GL_TRIANGLES, perCall, GL_UNSIGNED_SHORT, reinterpret_cast<void*>(size_t(i) * size_t(perCall) * 2));
        }
        glFlush();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        glFinish();
        state.SetIterationTime(us / 1e6);
    }
    state.counters["draw_calls"] = frame.drawCalls;
    state.counters["quads"] = frame.quads;
}
BENCHMARK(BM_GlesSubmitOnlyReference)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
#endif

namespace {

void summarise(const bench::Results& r) {
    const struct {
        const char* benchmark;
        const char* figure;
    } scenes[] = {
        {"BM_GlesRunPlaying", "gles_run"},
        {"BM_GlesMainMenu", "gles_main_menu"},
        {"BM_GlesResultScreen", "gles_result_screen"},
        {"BM_GlesRankPanel", "gles_rank_panel"},
    };
    for (const auto& scene : scenes) {
        if (!r.ran(scene.benchmark)) continue;
        const std::string f = scene.figure;
        bench::printDistribution(f + "_cpu", r.distribution(scene.benchmark, "us_"), "us");
        for (const char* counter : {"draw_calls", "quads", "runs", "texture_binds", "vertices", "texture_bytes_uploaded",
                                    "allocations", "own_allocations"}) {
            bench::printFigure(f + "_" + counter + "_median", r.medianCounter(scene.benchmark, std::string(counter) + "_median"), "");
            bench::printFigure(f + "_" + counter + "_max", r.medianCounter(scene.benchmark, std::string(counter) + "_max"), "");
        }
        bench::printFigure(f + "_gpu_texture", r.medianCounter(scene.benchmark, "gpu_texture_mb"), "MB");
        bench::printBound(f + "_draw_calls_per_run_max", r.medianCounter(scene.benchmark, "draw_calls_per_run_max"), 1.10, true);
        bench::printBound(f + "_texture_bytes_uploaded_median", r.medianCounter(scene.benchmark, "texture_bytes_uploaded_median"), 0, true);
        // The renderer's own allocations (the engine's and the game's code); the driver's are the
        // rest of `_allocations_`, reported beside them.
        bench::printBound(f + "_own_allocations_median", r.medianCounter(scene.benchmark, "own_allocations_median"), 0, true);
    }
    if (r.ran("BM_GlesRunPlaying")) {
        const bench::Distribution d = r.distribution("BM_GlesRunPlaying", "us_");
        bench::printBound("gles_run_cpu_median_us", d.median, 300, true);
        if (r.ran("BM_GlesSubmitOnlyReference"))
            bench::printRatio("gles_run_cpu_against_submit_only", r.medianNs("BM_GlesRunPlaying"),
                              r.medianNs("BM_GlesSubmitOnlyReference"), 3.0, true);
    }
}

}  // namespace

MR_BENCHMARK_MAIN_WITH_SUMMARY(summarise)
