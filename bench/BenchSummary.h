#pragma once
// Runs a binary's registered benchmarks with the usual console output and keeps each one's
// per-repetition times, so the binary can print its figures and ratios against a reference
// measured in the same run. Lines printed (collected by scripts/bench.sh):
//   figure <name>: <value> <unit>
//   ratio <name>: <x> (target <= <y>) met|missed      (or target >= <y>)
// A bound (printBound) uses the ratio line with the value itself in place of <x>.
// Names of benchmarks are their function names plus "/<args>" when they take arguments.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The median of `v` (the mean of the middle two for an even count); 0 when empty.
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The value below which a share `q` (0..1) of the sorted samples lies, by nearest rank: the
// smallest sample with at least q * n samples at or below it. 0 when empty.
inline double percentileOfSorted(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0;
    const double rank = std::ceil(q * double(sorted.size()));
    const size_t i = rank < 1 ? 0 : std::min(sorted.size() - 1, size_t(rank) - 1);
    return sorted[i];
}

// What a set of samples (frame times, latencies) looks like at its middle and at its tail.
struct Distribution {
    size_t count = 0;
    double mean = 0;
    double median = 0;
    double p99 = 0;
    double p999 = 0;
    double max = 0;
};

inline Distribution distributionOf(std::vector<double> samples) {
    Distribution d;
    if (samples.empty()) return d;
    std::sort(samples.begin(), samples.end());
    d.count = samples.size();
    double sum = 0;
    for (double s : samples) sum += s;
    d.mean = sum / double(samples.size());
    d.median = median(samples);
    d.p99 = percentileOfSorted(samples, 0.99);
    d.p999 = percentileOfSorted(samples, 0.999);
    d.max = samples.back();
    return d;
}

class Results {
public:
    // Median real time per iteration in nanoseconds over the repetitions; 0 when it did not run.
    double medianNs(const std::string& name) const {
        auto it = times_.find(name);
        return it == times_.end() ? 0 : median(it->second);
    }
    // Median over the repetitions of a user counter of a benchmark; 0 when missing.
    double medianCounter(const std::string& name, const std::string& counter) const {
        auto it = counters_.find(name + "#" + counter);
        return it == counters_.end() ? 0 : median(it->second);
    }
    // The slowest repetition's real time per iteration in nanoseconds; 0 when it did not run.
    double worstNs(const std::string& name) const {
        auto it = times_.find(name);
        return it == times_.end() || it->second.empty() ? 0 : *std::max_element(it->second.begin(), it->second.end());
    }
    // The largest value over the repetitions of a user counter; 0 when missing.
    double worstCounter(const std::string& name, const std::string& counter) const {
        auto it = counters_.find(name + "#" + counter);
        return it == counters_.end() || it->second.empty() ? 0 : *std::max_element(it->second.begin(), it->second.end());
    }
    // The smallest value over the repetitions of a user counter; 0 when missing.
    double leastCounter(const std::string& name, const std::string& counter) const {
        auto it = counters_.find(name + "#" + counter);
        return it == counters_.end() || it->second.empty() ? 0 : *std::min_element(it->second.begin(), it->second.end());
    }
    bool ran(const std::string& name) const { return times_.count(name) != 0; }
    // A distribution a benchmark kept with setDistributionCounters (median over repetitions).
    Distribution distribution(const std::string& name, const std::string& prefix = "") const {
        Distribution d;
        d.median = medianCounter(name, prefix + "median");
        d.p99 = medianCounter(name, prefix + "p99");
        d.p999 = medianCounter(name, prefix + "p99_9");
        d.max = medianCounter(name, prefix + "max");
        d.mean = medianCounter(name, prefix + "mean");
        d.count = size_t(medianCounter(name, prefix + "samples"));
        return d;
    }

    void add(const benchmark::BenchmarkReporter::Run& run) {
        if (run.run_type != benchmark::BenchmarkReporter::Run::RT_Iteration || run.error_occurred) return;
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
        times_[name].push_back(run.GetAdjustedRealTime() * nanosPerUnit(run.time_unit));
        for (const auto& c : run.counters) counters_[name + "#" + c.first].push_back(c.second.value);
    }

private:
    static double nanosPerUnit(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return 1;
            case benchmark::kMicrosecond: return 1e3;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kSecond: return 1e9;
        }
        return 1;
    }
    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, std::vector<double>> counters_;
};

inline void printFigure(const std::string& name, double value, const char* unit) {
    std::printf("figure %s: %.6g %s\n", name.c_str(), value, unit);
}

// A ratio against its target; `atMost` says whether the ratio must stay at or below the target
// (a cost against a reference) or reach it (a speed against a reference). A reference that did
// not run gives no ratio.
inline void printRatio(const std::string& name, double ours, double reference, double target, bool atMost) {
    if (ours <= 0 || reference <= 0) {
        std::printf("ratio %s: n/a (not measured)\n", name.c_str());
        return;
    }
    const double x = ours / reference;
    const bool met = atMost ? x <= target : x >= target;
    std::printf("ratio %s: %.3f (target %s %.3g) %s\n", name.c_str(), x, atMost ? "<=" : ">=", target,
                met ? "met" : "missed");
}

// A ratio's two sides at their worst (the slowest repetition of each), beside the medians the
// ratio compares: <name>_worst and <name>_reference_worst.
inline void printWorst(const std::string& name, double ours, double reference, const char* unit) {
    printFigure(name + "_worst", ours, unit);
    printFigure(name + "_reference_worst", reference, unit);
}

// A measured value against a fixed bound (a count that must stay 0, a size limit), in the
// ratio line's form so that the summary table lists it with the other targets.
inline void printBound(const std::string& name, double value, double bound, bool atMost) {
    const bool met = atMost ? value <= bound : value >= bound;
    std::printf("ratio %s: %.6g (target %s %.6g) %s\n", name.c_str(), value, atMost ? "<=" : ">=", bound,
                met ? "met" : "missed");
}

// A distribution's figures, one line each: <name>_median, _p99, _p99_9, _max, _mean, and the
// number of samples they come from.
inline void printDistribution(const std::string& name, const Distribution& d, const char* unit) {
    printFigure(name + "_median", d.median, unit);
    printFigure(name + "_p99", d.p99, unit);
    printFigure(name + "_p99_9", d.p999, unit);
    printFigure(name + "_max", d.max, unit);
    printFigure(name + "_mean", d.mean, unit);
    printFigure(name + "_samples", double(d.count), "");
}

// Keeps a distribution in a benchmark's counters (<prefix>median, p99, p99_9, max, mean), so that
// the summary can read them back through Results::medianCounter.
inline void setDistributionCounters(benchmark::State& state, const Distribution& d, const std::string& prefix = "") {
    state.counters[prefix + "median"] = d.median;
    state.counters[prefix + "p99"] = d.p99;
    state.counters[prefix + "p99_9"] = d.p999;
    state.counters[prefix + "max"] = d.max;
    state.counters[prefix + "mean"] = d.mean;
    state.counters[prefix + "samples"] = double(d.count);
}

// BENCHMARK_MAIN with a summary: runs everything, then calls `summarise` with the results.
inline int runWithSummary(int argc, char** argv, const std::function<void(const Results&)>& summarise) {
    struct Keeper : benchmark::ConsoleReporter {
        Results* results;
        explicit Keeper(Results* r) : results(r) {}
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& run : runs) results->add(run);
            ConsoleReporter::ReportRuns(runs);
        }
    };
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Results results;
    Keeper keeper(&results);
    benchmark::RunSpecifiedBenchmarks(&keeper);
    benchmark::Shutdown();
    std::fflush(stdout);
    summarise(results);
    return 0;
}

}  // namespace bench

// A pass of one side of a comparison, kept a function of its own (never inlined) so that
// scripts/bench_instructions.sh finds it by name and counts its instructions per call.
#define MR_BENCH_COUNTED __attribute__((noinline))

// Defines main() for a benchmark binary whose summary is `fn(const bench::Results&)`.
#define MR_BENCHMARK_MAIN_WITH_SUMMARY(fn) \
    int main(int argc, char** argv) { return bench::runWithSummary(argc, argv, fn); }

namespace bench {

// As runWithSummary, with the repetitions of all benchmarks run in a shuffled order, so that a
// benchmark and its reference share the machine's quiet and busy moments alike. Flags given on
// the command line come after the default and win.
inline int runInterleavedWithSummary(int argc, char** argv, const std::function<void(const Results&)>& summarise) {
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave);
    args.push_back(nullptr);
    int count = static_cast<int>(args.size()) - 1;
    return runWithSummary(count, args.data(), summarise);
}

}  // namespace bench

// MR_BENCHMARK_MAIN_WITH_SUMMARY for binaries whose ratios compare benchmarks run side by side.
#define MR_BENCHMARK_MAIN_INTERLEAVED_WITH_SUMMARY(fn) \
    int main(int argc, char** argv) { return bench::runInterleavedWithSummary(argc, argv, fn); }
