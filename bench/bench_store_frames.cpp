// One logic frame of a played run with the store on a normal disk and on a slow, filling one:
// every sync takes 100 ms (a phone's worn flash) and for a stretch of the run every write fails
// with ENOSPC. Frames hand their snapshots to the store's writer thread, so no frame may wait for
// the disk: the slow run's p99.9 and worst frame against the normal run's, and nothing lost once
// the disk has room again.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSummary.h"

#ifdef MR_BENCH_HAS_HARNESS
#include "app/TovaGlobal.h"
#include "bench/BenchGame.h"
#include "engine/director/Director.h"
#include "engine/io/UserDefaults.h"
#include "testing/FaultyStorage.h"

namespace {

constexpr long kFrames = 30000;  // p99.9 rests on thirty frames beyond it
constexpr long kFullFrom = 10000, kFullTo = 15000;  // the slow disk is full in between

// (a) Normal storage, (b) slow storage: the same played run, a fresh one whenever a run ends.
void BM_PlayedRunStorage(benchmark::State& state) {
    const bool slow = state.range(0) != 0;
    std::unique_ptr<mrtest::FaultyStorage> storage;
    if (slow) {
        storage = std::make_unique<mrtest::FaultyStorage>();
        storage->setSyncDelay(std::chrono::milliseconds(100));
    }
    auto game = std::make_unique<benchgame::Game>();
    if (benchgame::skipUnlessReady(*game, state)) return;
    game->startRun();
    std::vector<double> samples;
    samples.reserve(kFrames);
    long frames = 0;
    long jumps = 0;
    eng::UserDefaults& store = eng::UserDefaults::instance();
    const uint64_t firstSnapshot = store.lastSnapshot();
    for (auto _ : state) {
        KRGameLayer* layer = game->scene->getGameLayer();
        if (!layer || layer->isEnded() || !game->scene->getGameUI()) {
            state.PauseTiming();
            game.reset();
            game = std::make_unique<benchgame::Game>();
            game->startRun();
            layer = game->scene->getGameLayer();
            state.ResumeTiming();
        }
        if (storage && (frames == kFullFrom || frames == kFullTo)) storage->setFull(frames == kFullFrom);
        if (layer) jumps += benchgame::playOneFrameOfInput(*layer);
        const auto t0 = std::chrono::steady_clock::now();
        eng::Director::instance().stepFrame(benchgame::kFrame);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        samples.push_back(s * 1e6);
        ++frames;
    }
    // Outside the timing: the disk has room again; what memory holds must reach the file.
    const int gold = TovaGlobal::getGold();
    const int plays = TovaGlobal::getPlayNum();
    const bool flushed = store.flush();
    store.reload();
    const bool kept = flushed && TovaGlobal::getGold() == gold && TovaGlobal::getPlayNum() == plays;
    bench::setDistributionCounters(state, bench::distributionOf(samples), "us_");
    state.counters["lost"] = kept ? 0 : 1;
    state.counters["snapshots"] = double(store.lastSnapshot() - firstSnapshot);
    state.counters["jumps"] = double(jumps);
    game.reset();
    store.reload();
}
BENCHMARK(BM_PlayedRunStorage)->Arg(0)->Arg(1)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

void summarise(const bench::Results& r) {
    const char* normal = "BM_PlayedRunStorage/0";
    const char* slow = "BM_PlayedRunStorage/1";
    if (!r.ran(normal) || !r.ran(slow)) {
        std::printf("ratio store_frames_slow_vs_normal_p99_9: n/a (not measured)\n");
        return;
    }
    const bench::Distribution n = r.distribution(normal, "us_");
    const bench::Distribution s = r.distribution(slow, "us_");
    bench::printDistribution("store_frames_normal", n, "us");
    bench::printDistribution("store_frames_slow", s, "us");
    bench::printRatio("store_frames_slow_vs_normal_p99_9", s.p999, n.p999, 1.5, true);
    // The worst frame is the game's own work, the same with either disk; a frame that waited for
    // one slow sync would take 100 ms.
    bench::printRatio("store_frames_slow_vs_normal_max", s.max, n.max, 1.5, true);
    bench::printBound("store_frames_slow_values_lost", r.medianCounter(slow, "lost"), 0, true);
}

}  // namespace

MR_BENCHMARK_MAIN_WITH_SUMMARY(summarise)
#else
int main() {
    std::printf("ratio store_frames_slow_vs_normal_p99_9: n/a (not measured)\n");
    return 0;
}
#endif
