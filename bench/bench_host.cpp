// The desktop host's own work in a frame, headless: the Java side's clock, the automatic player
// and the rest of the loop around the game's frame step, over automatic runs from the first
// start-up through menus, runs and result screens. The game's frame is timed beside it, so the
// figures show what the host adds to it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchSummary.h"
#include "desktop/host/DesktopHost.h"
#include "desktop/host/HostOptions.h"
#include "desktop/host/HostPaths.h"

namespace {

// The host may add this much to a frame at its median.
constexpr double kOverheadTargetMicros = 10;
// Frames stepped: a few dozen runs with their menus and result screens.
constexpr uint64_t kFrames = 100000;

std::vector<double> gHostMicros;
std::vector<double> gGameMicros;
int gExitCode = -1;

void BM_HostFrames(benchmark::State& state) {
    for (auto _ : state) {
        char folder[] = "/tmp/bench_host_XXXXXX";
        if (!mkdtemp(folder)) {
            state.SkipWithError("no data folder");
            return;
        }
        std::vector<std::string> args = {"--headless", "--mute", "--autoplay", "--runs", "100000", "--frames",
                                         std::to_string(kFrames), "--seed", "7", "--param", "s_scoreUpperLimit=120",
                                         "--data-dir", folder};
        // MR_BENCH_JVM_OPTIONS="-Xmixed -XX:TieredStopAtLevel=1": VM options to compare with the
        // host's default, one --jvm-option each.
        if (const char* extra = std::getenv("MR_BENCH_JVM_OPTIONS")) {
            std::istringstream words(extra);
            for (std::string word; words >> word;) args.insert(args.end(), {"--jvm-option", word});
        }
        desktop::OptionsResult parsed = desktop::parseOptions(args);
        if (!parsed.ok) {
            state.SkipWithError(parsed.error.c_str());
            return;
        }
        desktop::DesktopHost host(parsed.options, desktop::builtInPaths());
        gHostMicros.reserve(kFrames);
        gGameMicros.reserve(kFrames);
        host.setFrameTimer([](uint64_t hostNs, uint64_t gameNs) {
            gHostMicros.push_back(double(hostNs) / 1e3);
            gGameMicros.push_back(double(gameNs) / 1e3);
        });
        gExitCode = host.run();
        std::string remove = std::string("rm -rf '") + folder + "'";
        if (std::system(remove.c_str()) != 0) std::fprintf(stderr, "bench_host: %s left behind\n", folder);
    }
    state.counters["frames"] = double(gHostMicros.size());
}

// One host per process: it starts the process's one Java VM.
BENCHMARK(BM_HostFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

void summarise(const bench::Results&) {
    if (gExitCode != 0 || gHostMicros.empty()) {
        std::printf("ratio host_overhead_median_us: n/a (not measured)\n");
        return;
    }
    const bench::Distribution host = bench::distributionOf(gHostMicros);
    bench::printDistribution("host_overhead", host, "us");
    bench::printDistribution("host_game_frame", bench::distributionOf(gGameMicros), "us");
    bench::printBound("host_overhead_median_us", host.median, kOverheadTargetMicros, true);
}

}  // namespace

MR_BENCHMARK_MAIN_WITH_SUMMARY(summarise)
