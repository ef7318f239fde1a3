// The fleet model of list reloads: what 1,000,000 clients with an open rank panel ask of a server
// whose every answer counts 0 ("timeToWeekly" 0, missing or not a number). All panels open at the
// same moment, the worst case (every open panel reloads together when the week ends); answers
// take no time. Before the back-off a panel asked again at its row's next tick; now each client
// follows the panels' own back-off (KRReloadBackoff, its jitter from lrand48 seeded once), the
// schedule the rank panel keeps (its test counts the same requests in twenty minutes). Reloads
// (every request after the panel's opening one, which each panel makes once whatever the server
// says) are counted per minute and given per second, over two hours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchSummary.h"
#include "social/KRRankUser.h"
#include "social/KRReloadBackoff.h"

namespace {

constexpr int kClients = 1000000;
constexpr int kMinutes = 120;
constexpr long kSeed = 20261226;

struct FleetCounts {
    std::vector<double> perMinute = std::vector<double>(kMinutes, 0.0);
    std::vector<double> perSecond = std::vector<double>(kMinutes * 60, 0.0);
};

FleetCounts& counts() {
    static FleetCounts c;
    return c;
}

// Every client: after its opening request, one reload after every wait of the back-off.
FleetCounts simulateFleet() {
    FleetCounts c;
    const double horizon = kMinutes * 60.0;
    srand48(kSeed);
    for (int client = 0; client < kClients; ++client) {
        KRReloadBackoff backoff;
        backoff.answered(false);  // the opening request's answer
        for (double t = backoff.nextWait(); t < horizon; t += backoff.nextWait()) {
            c.perMinute[size_t(t / 60.0)] += 1.0;
            c.perSecond[size_t(t)] += 1.0;
            backoff.answered(false);
        }
    }
    return c;
}

void BM_FleetOfAMillionPanelsAgainstAServerSayingZero(benchmark::State& state) {
    for (auto _ : state) {
        counts() = simulateFleet();
        benchmark::DoNotOptimize(counts().perMinute.data());
    }
}
BENCHMARK(BM_FleetOfAMillionPanelsAgainstAServerSayingZero)->Iterations(1)->Unit(benchmark::kMillisecond);

// Reloads per second averaged over minutes [from, to).
double perSecondOver(const FleetCounts& c, int from, int to) {
    double n = 0;
    for (int m = from; m < to; ++m) n += c.perMinute[size_t(m)];
    return n / (60.0 * (to - from));
}

void summarise(const bench::Results&) {
    const FleetCounts& c = counts();
    bench::printFigure("fleet_clients", kClients, "panels");
    // Before: every panel asked again at its countdown's next tick.
    bench::printFigure("fleet_before_requests_per_s", kClients / double(KRRankUser::kTickSeconds), "req/s");
    double peak = 0;
    for (int m = 0; m < kMinutes; ++m) peak = std::max(peak, perSecondOver(c, m, m + 1));
    bench::printBound("fleet_peak_minute_requests_per_s", peak, kClients / double(KRReloadBackoff::kFirstWait), true);
    // Falling as the panels back off, towards one reload per client every 10 minutes.
    const int windows[][2] = {{0, 2}, {2, 5}, {5, 10}, {10, 30}, {30, 60}, {60, 120}};
    for (const auto& w : windows)
        bench::printFigure("fleet_minutes_" + std::to_string(w[0]) + "_to_" + std::to_string(w[1]) + "_requests_per_s",
                           perSecondOver(c, w[0], w[1]), "req/s");
    bench::printFigure("fleet_longest_wait_requests_per_s", kClients / double(KRReloadBackoff::kLongestWait), "req/s");
    // Panels that opened in the same second retry within the ±20 % of 30 s, 24 to 36 s later:
    // the busiest single second.
    bench::printFigure("fleet_busiest_second_requests_per_s", *std::max_element(c.perSecond.begin(), c.perSecond.end()),
                       "req/s");
}

}  // namespace

MR_BENCHMARK_MAIN_WITH_SUMMARY(summarise)
