// The platform answer path for a rank list of 100 users, from the Java thread's post to the
// completion on the game thread, against the floor of reading that text with rapidjson (the
// reference of the ratio): the same in-place, non-recursive streaming parse of a copy of the text
// that the answer path makes, with a handler that stores nothing. The document parses (default and
// non-recursive, strings copied into the document) are printed as figures beside it.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "platform/KRAndroidCpp.h"
#include "platform/KRIosAndroid.h"
#include "platform/KRPlatformJson.h"
#include "bench/BenchSummary.h"
#include "testing/fakes/PlatformFake.h"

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

// One pass of each side of the paired comparison, each a function of its own so that callgrind
// counts its instructions per call (valgrind --tool=callgrind with
// --benchmark_filter=BM_RankAnswerPathAndFloorPaired; inclusive cost over calls of each).
struct AnswerPath {
    KRIosAndroid* px;
    KRAndroidCpp* java;
    eng::GameThreadQueue* queue;
    const std::string* json;
    int id = 0;
    size_t users = 0;
};

MR_BENCH_COUNTED void rankAnswerPathOnce(AnswerPath& p) {
    size_t& users = p.users;
    p.px->PXAsyncRankList([&users](bool, bool, const RankInfo& info) { users += info.ranks.size(); });
    p.java->PXAsyncRankListCallback(++p.id, true, false, *p.json);
    p.queue->drain();
}

MR_BENCH_COUNTED void rapidjsonFloorOnce(const std::string& json, std::string& copy) {
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag;
    copy.assign(json);
    rapidjson::InsituStringStream input(&copy[0]);
    rapidjson::BaseReaderHandler<> nothing;
    rapidjson::Reader reader;
    benchmark::DoNotOptimize(reader.Parse<kFlags>(input, nothing).IsError());
}

// Both sides in every iteration, timed one after the other (which goes first alternates), so
// that the machine's busy and quiet moments weigh on both alike: each repetition's ratio is the
// median path time over the median floor time of the same iterations.
void BM_RankAnswerPathAndFloorPaired(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    eng::Director::instance().reset();
    KRIosAndroid::destroyInstance();
    PlatformFake::instance().reset();
    AnswerPath p{KRIosAndroid::GetInstance(), KRAndroidCpp::toIns(), &eng::Director::instance().gameThreadQueue(),
                 &text()};
    std::string copy;
    copy.reserve(p.json->size());
    std::vector<double> pathNs, floorNs;
    auto path = [&] { rankAnswerPathOnce(p); };
    auto floor = [&] { rapidjsonFloorOnce(*p.json, copy); };
    auto timed = [](auto& side) {
        const Clock::time_point start = Clock::now();
        side();
        return double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
    };
    for (auto _ : state) {
        if (pathNs.size() % 2 == 0) {
            pathNs.push_back(timed(path));
            floorNs.push_back(timed(floor));
        } else {
            floorNs.push_back(timed(floor));
            pathNs.push_back(timed(path));
        }
        if (p.id % 4096 == 0) {
            state.PauseTiming();
            PlatformFake::instance().reset();  // keeps the fake's call log small
            state.ResumeTiming();
        }
    }
    if (p.users != size_t(p.id) * 100) state.SkipWithError("a completion missed its users");
    const double pathMedian = bench::median(pathNs), floorMedian = bench::median(floorNs);
    state.counters["path_us"] = pathMedian / 1e3;
    state.counters["floor_us"] = floorMedian / 1e3;
    state.counters["ratio"] = floorMedian > 0 ? pathMedian / floorMedian : 0;
    KRIosAndroid::destroyInstance();
    PlatformFake::instance().reset();
}
BENCHMARK(BM_RankAnswerPathAndFloorPaired)->Repetitions(5);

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
    bench::printFigure("rank_answer_path_vs_rapidjson_floor_separate", floor > 0 ? path / floor : 0, "x");
    // The ratio from the paired rounds: the median over the repetitions, and how far the
    // repetitions spread around it.
    const std::string paired = "BM_RankAnswerPathAndFloorPaired";
    const double ratio = results.medianCounter(paired, "ratio");
    bench::printFigure("rank_answer_path_paired", results.medianCounter(paired, "path_us"), "us");
    bench::printFigure("rapidjson_floor_paired", results.medianCounter(paired, "floor_us"), "us");
    if (ratio > 0) {
        std::printf("ratio rank_answer_path_vs_rapidjson_floor: %.3f (target <= 1.3) %s\n", ratio,
                    ratio <= 1.3 ? "met" : "missed");
        const double highest = results.worstCounter(paired, "ratio");
        const double least = results.leastCounter(paired, "ratio");
        bench::printFigure("rank_answer_path_vs_rapidjson_floor_lowest", least, "x");
        bench::printFigure("rank_answer_path_vs_rapidjson_floor_highest", highest, "x");
        bench::printBound("rank_answer_path_vs_rapidjson_floor_spread", std::max(highest - ratio, ratio - least), 0.1,
                          true);
    } else {
        std::printf("ratio rank_answer_path_vs_rapidjson_floor: n/a (not measured)\n");
    }
    bench::printWorst("rank_answer_path_vs_rapidjson_floor", results.worstCounter(paired, "path_us"),
                      results.worstCounter(paired, "floor_us"), "us");
}

}  // namespace

MR_BENCHMARK_MAIN_INTERLEAVED_WITH_SUMMARY(summarise)
