// Fitting a name into a width (getLimitedLabel) for names far too long for their box: 2,000 and
// 8,000 characters into 300 points. The reference is one measurement of the whole text, the
// floor of any fit, which must at least lay the text out once; the fit measures every leading
// part with its "..." in one more pass, so it stays a small multiple of it at any length.
#include <benchmark/benchmark.h>

#include <string>

#include "app/KRTextHelpers.h"
#include "bench/BenchSummary.h"
#include "engine/nodes/Label.h"
#include "engine/text/Utf8.h"
#include "testing/Harness.h"

namespace {

constexpr int kFontSize = 26;
constexpr int kWidth = 300;

std::string longName(int characters) {
    static const char* const kPieces[] = {"Marble", " ", "跑", "Ünï", "🙂", "AV", "To"};
    std::string out;
    int n = 0;
    for (int i = 0; n < characters; ++i) {
        const std::string piece = kPieces[i % 7];
        out += piece;
        n += int(eng::utf8Length(piece));
    }
    return out;
}

mrtest::Harness& harness() {
    static mrtest::Harness h;
    return h;
}

void BM_LimitedLabel(benchmark::State& state) {
    harness();
    const std::string name = longName(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(getLimitedLabel(name, kFontSize, kWidth));
}
BENCHMARK(BM_LimitedLabel)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_MeasureWholeText(benchmark::State& state) {
    harness();
    const std::string name = longName(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(eng::Label::systemFontTextWidth(name, "", float(kFontSize)));
}
BENCHMARK(BM_MeasureWholeText)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The fit as it was before: each shorter leading part with "..." laid out and measured alone
// (quadratic in the text), for the figure it improves on.
void BM_LimitedLabelOneTryAtATime(benchmark::State& state) {
    harness();
    const std::string name = longName(int(state.range(0)));
    for (auto _ : state) {
        std::string fitted = "...";
        for (size_t keep = name.size(); keep > 0;) {
            keep = eng::utf8CutPoint(name, keep - 1);
            const std::string candidate = name.substr(0, keep) + "...";
            const float w = eng::Label::systemFontTextWidth(candidate, "", float(kFontSize));
            if (w > 0.f && w <= float(kWidth)) {
                fitted = candidate;
                break;
            }
        }
        benchmark::DoNotOptimize(fitted);
    }
}
BENCHMARK(BM_LimitedLabelOneTryAtATime)->Arg(2000)->Unit(benchmark::kMillisecond)->Repetitions(3);

void summarise(const bench::Results& results) {
    bench::printFigure("limited_label_2000_one_try_at_a_time_ms",
                       results.medianNs("BM_LimitedLabelOneTryAtATime/2000") / 1e6, "ms");
    for (const char* n : {"2000", "8000"}) {
        const std::string ours = std::string("BM_LimitedLabel/") + n, floor = std::string("BM_MeasureWholeText/") + n;
        bench::printFigure(std::string("limited_label_") + n + "_us", results.medianNs(ours) / 1e3, "us");
        bench::printRatio(std::string("limited_label_") + n + "_vs_one_measure", results.medianNs(ours),
                          results.medianNs(floor), 5, true);
        bench::printWorst(std::string("limited_label_") + n + "_vs_one_measure", results.worstNs(ours) / 1e3,
                          results.worstNs(floor) / 1e3, "us");
    }
}

}  // namespace

MR_BENCHMARK_MAIN_INTERLEAVED_WITH_SUMMARY(summarise)
