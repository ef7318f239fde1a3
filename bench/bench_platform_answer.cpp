// The platform answer path for a rank list of 100 users, from the Java thread's post to the
// completion on the game thread, against the floor of reading that text with rapidjson (the
// reference of the ratio): the same in-place, non-recursive streaming parse of a copy of the text
// that the answer path makes, with a handler that stores nothing. The document parses (default and
// non-recursive, strings copied into the document) are printed as figures beside it.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/reader.h>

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

// The floor: the text copied into a buffer kept from call to call (in-place parsing writes into
// it), then read in one in-place, non-recursive pass whose handler keeps nothing.
void BM_RapidjsonInsituStreamingEmpty(benchmark::State& state) {
    const std::string& json = text();
    std::string copy;
    copy.reserve(json.size());
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag;
    for (auto _ : state) {
        copy.assign(json);
        rapidjson::InsituStringStream input(&copy[0]);
        rapidjson::BaseReaderHandler<> nothing;
        rapidjson::Reader reader;
        benchmark::DoNotOptimize(reader.Parse<kFlags>(input, nothing).IsError());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size()));
}
BENCHMARK(BM_RapidjsonInsituStreamingEmpty)->Repetitions(5);

void summarise(const bench::Results& results) {
    const double path = results.medianNs("BM_RankListAnswerPath");
    const double read = results.medianNs("BM_RankListRead");
    const double floor = results.medianNs("BM_RapidjsonInsituStreamingEmpty");
    bench::printFigure("rank_answer_path", path / 1e3, "us");
    bench::printFigure("rank_answer_read", read / 1e3, "us");
    bench::printFigure("rapidjson_insitu_streaming_empty", floor / 1e3, "us");
    bench::printFigure("rapidjson_dom_parse_iterative", results.medianNs("BM_RapidjsonParseIterative") / 1e3, "us");
    bench::printFigure("rapidjson_dom_parse_default", results.medianNs("BM_RapidjsonParseDefault") / 1e3, "us");
    bench::printFigure("rank_answer_read_over_floor", floor > 0 ? read / floor : 0, "x");
    bench::printRatio("rank_answer_path_vs_rapidjson_floor", path, floor, 1.3, true);
    bench::printWorst("rank_answer_path_vs_rapidjson_floor", results.worstNs("BM_RankListAnswerPath") / 1e3,
                      results.worstNs("BM_RapidjsonInsituStreamingEmpty") / 1e3, "us");
}

}  // namespace

MR_BENCHMARK_MAIN_INTERLEAVED_WITH_SUMMARY(summarise)
