// The platform answer path for a rank list of 100 users, from the Java thread's post to the
// completion on the game thread, against rapidjson parsing the same text alone into a document
// with the non-recursive parser the answers use (the reference of the ratio).
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/director/Director.h"
#include "platform/KRAndroidCpp.h"
#include "platform/KRIosAndroid.h"
#include "platform/KRPlatformJson.h"
#include "bench/BenchSummary.h"
#include "tests/fakes/PlatformFake.h"

namespace {

// {"timeToWeekly":..., "ranks":[100 users in shuffled rank order]}
std::string rankListOf100() {
    std::vector<int> ranks(100);
    for (int i = 0; i < 100; ++i) ranks[i] = i + 1;
    std::shuffle(ranks.begin(), ranks.end(), std::mt19937(7));
    std::string json = R"({"timeToWeekly":302400,"ranks":[)";
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(ranks[i]);
        if (i) json += ',';
        json += R"({"uid":)" + std::to_string(100000 + ranks[i]) + R"(,"name":"Player )" + n + R"(","score":)" +
                std::to_string(10000 - ranks[i] * 37) + R"(,"rank":)" + n + R"(,"avatar":"http://img.example/a/)" +
                n + R"(.png","gender":)" + std::to_string(ranks[i] % 2) + R"(,"guest":)" +
                (ranks[i] % 5 ? "false" : "true") + "}";
    }
    return json + "]}";
}

const std::string& text() {
    static const std::string json = rankListOf100();
    return json;
}

// Request, answer entry (post), game-thread run (parse, record, sort, completion).
void BM_RankListAnswerPath(benchmark::State& state) {
    eng::Director::instance().reset();
    KRIosAndroid::destroyInstance();
    PlatformFake::instance().reset();
    KRIosAndroid* px = KRIosAndroid::GetInstance();
    KRAndroidCpp* java = KRAndroidCpp::toIns();
    eng::GameThreadQueue& queue = eng::Director::instance().gameThreadQueue();
    const std::string& json = text();
    int id = 0;
    size_t users = 0;
    for (auto _ : state) {
        px->PXAsyncRankList([&users](bool, bool, const RankInfo& info) { users += info.ranks.size(); });
        java->PXAsyncRankListCallback(++id, true, false, json);
        queue.drain();
        if (id % 4096 == 0) PlatformFake::instance().reset();  // keeps the fake's call log small
    }
    if (users != size_t(id) * 100) state.SkipWithError("a completion missed its users");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size()));
    KRIosAndroid::destroyInstance();
    PlatformFake::instance().reset();
}
BENCHMARK(BM_RankListAnswerPath)->Repetitions(5);

// The answer's reading alone: parse, fill the records, sort by rank.
void BM_RankListRead(benchmark::State& state) {
    const std::string& json = text();
    for (auto _ : state) {
        RankInfo info;
        KRPlatformJson::readAnswer(json, info);
        benchmark::DoNotOptimize(info.ranks.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size()));
}
BENCHMARK(BM_RankListRead)->Repetitions(5);

// rapidjson alone on the same text, with default flags and with the non-recursive parser the
// answers use.
void BM_RapidjsonParseDefault(benchmark::State& state) {
    const std::string& json = text();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(json.data(), json.size());
        benchmark::DoNotOptimize(doc.HasParseError());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size()));
}
BENCHMARK(BM_RapidjsonParseDefault)->Repetitions(5);

void BM_RapidjsonParseIterative(benchmark::State& state) {
    const std::string& json = text();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
        benchmark::DoNotOptimize(doc.HasParseError());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size()));
}
BENCHMARK(BM_RapidjsonParseIterative)->Repetitions(5);

void summarise(const bench::Results& results) {
    const double path = results.medianNs("BM_RankListAnswerPath");
    const double read = results.medianNs("BM_RankListRead");
    const double parse = results.medianNs("BM_RapidjsonParseIterative");
    bench::printFigure("rank_answer_path", path / 1e3, "us");
    bench::printFigure("rank_answer_read", read / 1e3, "us");
    bench::printFigure("rapidjson_parse_iterative", parse / 1e3, "us");
    bench::printFigure("rapidjson_parse_default", results.medianNs("BM_RapidjsonParseDefault") / 1e3, "us");
    bench::printRatio("rank_answer_path_vs_rapidjson", path, parse, 1.3, true);
}

}  // namespace

MR_BENCHMARK_MAIN_INTERLEAVED_WITH_SUMMARY(summarise)
