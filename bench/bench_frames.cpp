// One logic frame (no renderer attached) of the game's busiest screens against a share of the
// 16.67 ms frame budget, and the heap allocations of a frame in which nothing changes.
// Set MR_BENCH_ALLOC_TRACE=1 to print a short stack (module+offset, for addr2line) of each
// allocation counted in the idle frames.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchSummary.h"

#ifdef MR_BENCH_HAS_HARNESS
#include "scene/KRGameScene.h"
#include "app/KRGlobal.h"
#include "bench/BenchGame.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "gameplay/KRGameLayer.h"
#include "gameplay/KRGameUI.h"
#include "platform/KRAndroidCpp.h"
#include "screens/KRMainUI.h"
#include "screens/KRResultUI.h"
#include "social/KRRankPanel.h"
#include "testing/fakes/PlatformFake.h"
#endif

// Counting global allocation, enabled only around a measured frame.
namespace {

// Set on the game thread only: allocations of other threads (the store's writer) are not the frame's.
thread_local bool gCounting = false;
std::atomic<long> gAllocations{0};
bool gTrace = false;
constexpr int kTraceDepth = 16;
constexpr int kTraceSlots = 64;
void* gTraces[kTraceSlots][kTraceDepth];
int gTraceDepths[kTraceSlots];
std::atomic<int> gTraceCount{0};

// What the platform fake allocates to keep its record of a bridge call stands in for Java's
// side of the call and is not counted.
bool inPlatformStandIn() {
#ifdef MR_BENCH_HAS_HARNESS
    return PlatformFake::inBridgeCall();
#else
    return false;
#endif
}

void countAllocation() {
    if (!gCounting || inPlatformStandIn()) return;
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (!gTrace) return;
    gCounting = false;  // backtrace itself may allocate
    const int slot = gTraceCount.fetch_add(1);
    if (slot < kTraceSlots) gTraceDepths[slot] = backtrace(gTraces[slot], kTraceDepth);
    gCounting = true;
}

void* allocate(std::size_t size) {
    countAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    countAllocation();
    const std::size_t a = std::max(std::size_t(align), sizeof(void*));
    void* p = nullptr;
    if (posix_memalign(&p, a, size ? size : 1) != 0) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

#ifdef MR_BENCH_HAS_HARNESS
namespace {

using benchgame::Game;
using benchgame::kFrame;
using benchgame::playOneFrameOfInput;
using benchgame::skipUnlessReady;

// Shares of the 16.67 ms frame budget that one frame's logic may take: at its median, at p99.9
// and at worst.
constexpr double kBudgetMicros = 16.67e3;
constexpr double kMedianTargetMicros = kBudgetMicros / 1000;
constexpr double kP999TargetMicros = kBudgetMicros / 100;
constexpr double kMaxTargetMicros = kBudgetMicros / 10;
// Frames timed for each scene, so that p99.9 rests on a hundred frames beyond it;
// MR_BENCH_FRAMES=<n> sets another count (fewer, for a run under callgrind).
long framesPerScene() {
    const char* n = std::getenv("MR_BENCH_FRAMES");
    return n && std::atol(n) > 0 ? std::atol(n) : 100000;
}
const long kFrames = framesPerScene();

// Times one frame by the wall clock for the benchmark (manual time) and keeps every frame's time
// for the distribution (median, tail, worst).
class FrameTimer {
public:
    FrameTimer() { samples_.reserve(kFrames); }
    void frame(benchmark::State& state) {
        const auto t0 = std::chrono::steady_clock::now();
        eng::Director::instance().stepFrame(kFrame);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        samples_.push_back(s * 1e6);
        // The fake platform's record of calls is the tests' and grows without end: a long run
        // would time its growth (vector moves of thousands of calls) in place of the game's.
        PlatformFake::instance().clearCalls();
    }
    void report(benchmark::State& state) {
        if (samples_.empty()) return;
        const bench::Distribution d = bench::distributionOf(samples_);
        bench::setDistributionCounters(state, d, "us_");
        state.SetLabel(d.median <= kMedianTargetMicros ? "median within target" : "median over target");
    }

private:
    std::vector<double> samples_;
};

// When the run has ended (or its screens are gone), a fresh game with a fresh run, untimed.
bool freshRunIfEnded(std::unique_ptr<Game>& game, benchmark::State& state) {
    const KRGameLayer* layer = game->scene->getGameLayer();
    if (layer && !layer->isEnded() && game->scene->getGameUI()) return false;
    state.PauseTiming();
    game.reset();
    game = std::make_unique<Game>();
    game->startRun();
    state.ResumeTiming();
    return true;
}

// (a) A run with the HUD, played automatically at full speed; a fresh run when one ends.
void BM_FrameRunPlaying(benchmark::State& state) {
    auto game = std::make_unique<Game>();
    if (skipUnlessReady(*game, state)) return;
    game->startRun();
    FrameTimer timer;
    long restarts = 0;
    long jumps = 0;
    int bestIndex = 0;
    for (auto _ : state) {
        KRGameLayer* layer = game->scene->getGameLayer();
        if (freshRunIfEnded(game, state)) {
            ++restarts;
            layer = game->scene->getGameLayer();
        }
        if (layer) {
            jumps += playOneFrameOfInput(*layer);
            bestIndex = std::max(bestIndex, layer->getPlayerIndex());
        }
        timer.frame(state);
    }
    timer.report(state);
    state.counters["jumps"] = double(jumps);
    state.counters["furthest_stone"] = double(bestIndex);
    state.counters["new_runs"] = double(restarts);
}
BENCHMARK(BM_FrameRunPlaying)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

// (b) The main menu standing over a run.
void BM_FrameMainMenu(benchmark::State& state) {
    Game game;
    if (skipUnlessReady(game, state)) return;
    game.scene->home();
    game.harness.stepSeconds(2.0);
    if (!dynamic_cast<KRMainUI*>(game.scene->getMainMenu())) {
        state.SkipWithError("no main menu");
        return;
    }
    FrameTimer timer;
    for (auto _ : state) timer.frame(state);
    timer.report(state);
}
BENCHMARK(BM_FrameMainMenu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

// (c) The result screen after a run, as the game's own game over shows it.
void BM_FrameResultScreen(benchmark::State& state) {
    Game game;
    if (skipUnlessReady(game, state)) return;
    game.startRun();
    KRGlobal::setGameScore(42);
    game.scene->gameOver();
    game.harness.step();
    KRAndroidCpp::toIns()->PXAsyncSubmitScoreCallback(PlatformFake::instance().lastRequestId("PXAsyncSubmitScore"),
                                                       true, "{}", 0);
    game.harness.step();
    if (!game.harness.find<KRResultUI>()) {
        state.SkipWithError("no result screen");
        return;
    }
    FrameTimer timer;
    for (auto _ : state) timer.frame(state);
    timer.report(state);
}
BENCHMARK(BM_FrameResultScreen)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

std::string rankListOf100() {
    std::string json = R"({"timeToWeekly":302400,"ranks":[)";
    for (int i = 1; i <= 100; ++i) {
        const std::string n = std::to_string(i);
        if (i > 1) json += ',';
        json += R"({"uid":)" + std::to_string(100000 + i) + R"(,"name":"Player )" + n + R"(","score":)" +
                std::to_string(10000 - i * 37) + R"(,"rank":)" + n + R"(,"avatar":"http://img.example/a/)" + n +
                R"(.png","gender":)" + std::to_string(i % 2) + R"(,"guest":)" + (i % 5 ? "false" : "true") + "}";
    }
    return json + "]}";
}

// Answers the avatar downloads the rows asked for, as a platform does sooner or later (here:
// no picture), so that the icons waiting for them do not pile up from panel to panel.
void answerPictureRequests(std::vector<PlatformFake::Call>& requests) {
    KRAndroidCpp* java = KRAndroidCpp::toIns();
    for (const PlatformFake::Call& call : requests)
        if (call.args.size() >= 2) java->PXAsyncLoadURLImageCallback(std::atoi(call.args[0].c_str()), false, "", call.args[1]);
    requests.clear();
}

// Opens the rank panel over the menu and answers its awards and its 100-user list.
KRRankPanel* openRankPanel(Game& game, eng::Node* menu, const std::string& json) {
    KRRankPanel* panel = KRRankPanel::create();
    menu->addChild(panel, 9999);
    game.harness.step();
    PlatformFake& fake = PlatformFake::instance();
    KRAndroidCpp* java = KRAndroidCpp::toIns();
    java->PXAsyncTakeAwardsAndGetRankingListCallback(fake.lastRequestId("PXAsyncTakeAwardsAndGetRankingList"), true,
                                                     R"({"timeToWeekly":100,"ranks":[]})");
    java->PXAsyncRankListCallback(fake.lastRequestId("PXAsyncRankList"), true, false, json);
    return panel;
}

// (d) The rank panel over the main menu while it builds its rows, one a frame.
void BM_FrameRankPanelBuilding(benchmark::State& state) {
    Game game;
    if (skipUnlessReady(game, state)) return;
    game.scene->home();
    game.harness.stepSeconds(1.0);
    eng::Node* menu = game.scene->getMainMenu();
    if (!menu) {
        state.SkipWithError("no main menu");
        return;
    }
    const std::string json = rankListOf100();
    KRRankPanel* panel = openRankPanel(game, menu, json);
    FrameTimer timer;
    long panels = 1;
    // The rows' avatar requests, kept past the timer's clearing of the fake's record.
    std::vector<PlatformFake::Call> pictures;
    PlatformFake::instance().setResponder("PXAsyncLoadURLImage",
                                          [&pictures](const PlatformFake::Call& call) { pictures.push_back(call); });
    for (auto _ : state) {
        if (panel->getBuiltRows() >= 100) {
            state.PauseTiming();
            panel->removeFromParent();
            answerPictureRequests(pictures);
            game.harness.step();
            panel = openRankPanel(game, menu, json);
            ++panels;
            state.ResumeTiming();
        }
        timer.frame(state);
    }
    timer.report(state);
    state.counters["panels"] = double(panels);
    state.counters["rows_last_panel"] = double(panel->getBuiltRows());
}
BENCHMARK(BM_FrameRankPanelBuilding)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

// (e) Heap allocations in one frame in which nothing changes.
void printTraces(const char* what) {
    const int n = std::min(gTraceCount.load(), kTraceSlots);
    for (int i = 0; i < n; ++i) {
        std::fprintf(stderr, "%s allocation %d:", what, i);
        for (int d = 1; d < gTraceDepths[i]; ++d) {
            Dl_info info;
            if (dladdr(gTraces[i][d], &info) && info.dli_fname)
                std::fprintf(stderr, " %s+%#lx", info.dli_fname,
                             (unsigned long)((char*)gTraces[i][d] - (char*)info.dli_fbase));
            else
                std::fprintf(stderr, " %p", gTraces[i][d]);
        }
        std::fprintf(stderr, "\n");
    }
    gTraceCount = 0;
}

// MR_BENCH_ALLOC_TRACE=1 turns the tracing on; the unwinder is loaded before any counted frame.
void setUpAllocationTrace() {
    static const bool traceReady = [] {
        gTrace = std::getenv("MR_BENCH_ALLOC_TRACE") != nullptr;
        void* warm[2];
        backtrace(warm, 2);
        return true;
    }();
    (void)traceReady;
}

void countIdleFrames(benchmark::State& state, const char* what) {
    setUpAllocationTrace();
    gAllocations = 0;
    gTraceCount = 0;
    long frame = 0;
    long firstAllocating = -1;
    long allocatingFrames = 0;
    for (auto _ : state) {
        const long before = gAllocations.load();
        gCounting = true;
        eng::Director::instance().stepFrame(kFrame);
        gCounting = false;
        if (gAllocations.load() != before) {
            if (firstAllocating < 0) firstAllocating = frame;
            ++allocatingFrames;
            if (gTraceCount.load() > 0 && allocatingFrames <= 3) {
                std::fprintf(stderr, "%s frame %ld:\n", what, frame);
                printTraces(what);
            }
        }
        ++frame;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(gAllocations.load()), benchmark::Counter::kAvgIterations);
    state.counters["allocating_frames"] = double(allocatingFrames);
    state.counters["first_allocating_frame"] = double(firstAllocating);
    state.SetLabel("target 0");
}

void BM_AllocsIdleMainMenu(benchmark::State& state) {
    Game game;
    if (skipUnlessReady(game, state)) return;
    game.scene->home();
    game.harness.stepSeconds(5.0);
    countIdleFrames(state, "idle main menu");
}
BENCHMARK(BM_AllocsIdleMainMenu)->Unit(benchmark::kMicrosecond);

void BM_AllocsStandingRun(benchmark::State& state) {
    Game game;
    if (skipUnlessReady(game, state)) return;
    game.startRun();
    game.harness.stepUntil([&] { return game.scene->getGameLayer()->getPlayer()->isReady(); }, 180);
    game.harness.step(10);
    countIdleFrames(state, "standing run");
}
// Fixed frames: well inside the allowance (KRGameLayer::kWaitingTime) after which the standing
// player falls and the result is built.
BENCHMARK(BM_AllocsStandingRun)->Iterations(300000)->Unit(benchmark::kMicrosecond);

// Heap allocations in the frames of a run played automatically: on average, and in the quiet
// frames, in which nothing happens but the allowance running down and the characters and stones
// moving (no jump asked for or started, no landing, no score or gold, no stone made, no node or
// action begun or finished, no end).
struct RunState {
    int score, index, stones, gold;
    bool ready, ended;
    size_t children, actions;  // the layer's nodes, and the actions running on it, its stones and player
    static RunState of(const KRGameLayer& layer) {
        const KRPlayer* player = layer.getPlayer();
        size_t actions = layer.getNumberOfRunningActions() + (player ? player->getNumberOfRunningActions() : 0);
        for (const KRObstacle* stone : layer.getRing())
            if (stone) actions += stone->getNumberOfRunningActions();
        return {layer.getScore(), layer.getPlayerIndex(), layer.getStonesCreated(), TovaGlobal::getGold(),
                player && player->isReady(), layer.isEnded(), layer.getChildrenCount(), actions};
    }
    // Nothing happened between the two: no score, step, stone, gold, landing, end, node or
    // action begun or finished (a delayed call-back firing finishes its action).
    bool same(const RunState& o) const {
        return score == o.score && index == o.index && stones == o.stones && gold == o.gold && ready == o.ready &&
               ended == o.ended && children == o.children && actions == o.actions;
    }
};

// The game's own allocations: sounds go to the silent player (what a muted or headless host
// plays through), not to the tests' recording one, which keeps a record of every call. One frame
// is stepped uncounted, so that the store's end-of-frame snapshot of what starting the run wrote
// is taken before counting begins.
void playThroughSilentBackend() {
    eng::AudioEngine::instance().setBackend(std::make_unique<eng::SilentAudioBackend>());
    eng::Director::instance().stepFrame(kFrame);
}

void BM_AllocsPlayedRun(benchmark::State& state) {
    auto game = std::make_unique<Game>();
    if (skipUnlessReady(*game, state)) return;
    game->startRun();
    playThroughSilentBackend();
    setUpAllocationTrace();
    gAllocations = 0;
    gTraceCount = 0;
    long frames = 0, allocations = 0, quietFrames = 0, quietAllocations = 0, allocatingQuiet = 0, eventFrames = 0;
    for (auto _ : state) {
        KRGameLayer* layer = game->scene->getGameLayer();
        if (freshRunIfEnded(game, state)) {
            playThroughSilentBackend();
            continue;
        }
        const bool asked = playOneFrameOfInput(*layer);
        const RunState before = RunState::of(*layer);
        const long start = gAllocations.load();
        gCounting = true;
        eng::Director::instance().stepFrame(kFrame);
        gCounting = false;
        const long made = gAllocations.load() - start;
        ++frames;
        allocations += made;
        KRGameLayer* after = game->scene->getGameLayer();
        if (!asked && after == layer && RunState::of(*layer).same(before)) {
            ++quietFrames;
            quietAllocations += made;
            if (made > 0 && ++allocatingQuiet <= 3 && gTraceCount.load() > 0) {
                std::fprintf(stderr, "quiet played frame %ld:\n", frames);
                printTraces("quiet played frame");
            }
        } else if (made > 0 && ++eventFrames <= 3 && gTraceCount.load() > 0) {
            std::fprintf(stderr, "played frame %ld (%ld allocations):\n", frames, made);
            printTraces("played frame");
        }
        gTraceCount = 0;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0;
    state.counters["quiet_frames"] = double(quietFrames);
    state.counters["allocs_per_quiet_frame"] = quietFrames ? double(quietAllocations) / double(quietFrames) : 0;
    state.counters["allocating_quiet_frames"] = double(allocatingQuiet);
}
BENCHMARK(BM_AllocsPlayedRun)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// Each scene's frame times against shares of the frame budget, and the idle frames' allocations.
void summarise(const bench::Results& r) {
    const struct {
        const char* benchmark;
        const char* figure;
    } frames[] = {
        {"BM_FrameRunPlaying", "frame_run_playing"},
        {"BM_FrameMainMenu", "frame_main_menu"},
        {"BM_FrameResultScreen", "frame_result_screen"},
        {"BM_FrameRankPanelBuilding", "frame_rank_panel_building"},
    };
    for (const auto& f : frames) {
        const std::string name = f.figure;
        if (!r.ran(f.benchmark)) {
            std::printf("ratio %s_median: n/a (not measured)\n", name.c_str());
            continue;
        }
        const bench::Distribution d = r.distribution(f.benchmark, "us_");
        bench::printDistribution(name, d, "us");
        bench::printBound(name + "_median_us", d.median, kMedianTargetMicros, true);
        bench::printBound(name + "_p99_9_us", d.p999, kP999TargetMicros, true);
        bench::printBound(name + "_max_us", d.max, kMaxTargetMicros, true);
    }
    // Building rows must stay well inside its share, so that a noisy machine cannot push it over.
    if (r.ran("BM_FrameRankPanelBuilding"))
        bench::printBound("frame_rank_panel_building_median_under_half_share_us",
                          r.distribution("BM_FrameRankPanelBuilding", "us_").median, kMedianTargetMicros / 2, true);
    const struct {
        const char* benchmark;
        const char* figure;
    } idle[] = {
        {"BM_AllocsIdleMainMenu", "idle_main_menu_allocs_per_frame"},
        {"BM_AllocsStandingRun", "standing_run_allocs_per_frame"},
    };
    for (const auto& i : idle) {
        if (!r.ran(i.benchmark)) {
            std::printf("ratio %s: n/a (not measured)\n", i.figure);
            continue;
        }
        bench::printBound(i.figure, r.medianCounter(i.benchmark, "allocs_per_frame"), 0, true);
    }
    const char* played = "BM_AllocsPlayedRun";
    if (!r.ran(played)) {
        std::printf("ratio played_run_allocs_per_frame: n/a (not measured)\n");
        return;
    }
    bench::printFigure("played_run_quiet_frames", r.medianCounter(played, "quiet_frames"), "frames");
    bench::printBound("played_run_allocs_per_frame", r.medianCounter(played, "allocs_per_frame"), 0.1, true);
    bench::printBound("played_run_allocs_per_quiet_frame", r.medianCounter(played, "allocs_per_quiet_frame"), 0, true);
}

}  // namespace

MR_BENCHMARK_MAIN_WITH_SUMMARY(summarise)
#else
BENCHMARK_MAIN();
#endif
