// Throughput of the local store's cipher (whole blocks in place, and the padded vector form)
// and the cost of one encrypted store write and read.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/KRBlowFish.h"
#include "app/KRToolString.h"

namespace {

const std::vector<char> kKey = KRToolString::changeStringToVectorChar("0123456789abcdefQmTvRsLx");

void BM_BlowFishKeySchedule(benchmark::State& state) {
    KRBlowFish bf(kKey);
    for (auto _ : state) {
        bf.SetKey(kKey.data(), static_cast<unsigned>(kKey.size()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlowFishKeySchedule);

void BM_BlowFishEncryptBlocks(benchmark::State& state) {
    const KRBlowFish bf(kKey);
    std::vector<unsigned char> data(static_cast<size_t>(state.range(0)), 0x5A);
    for (auto _ : state) {
        bf.EncryptBlocks(data.data(), data.size() / 8);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_BlowFishEncryptBlocks)->Arg(8)->Arg(1024)->Arg(64 << 10);

void BM_BlowFishDecryptBlocks(benchmark::State& state) {
    const KRBlowFish bf(kKey);
    std::vector<unsigned char> data(static_cast<size_t>(state.range(0)), 0x5A);
    for (auto _ : state) {
        bf.DecryptBlocks(data.data(), data.size() / 8);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_BlowFishDecryptBlocks)->Arg(8)->Arg(1024)->Arg(64 << 10);

// The padded vector form the store uses: one allocation per call, not per block.
void BM_BlowFishEncryptVector(benchmark::State& state) {
    const KRBlowFish bf(kKey);
    const std::vector<char> plain(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state) benchmark::DoNotOptimize(bf.Encrypt(plain));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_BlowFishEncryptVector)->Arg(6)->Arg(1024)->Arg(64 << 10);

void BM_BlowFishDecryptVector(benchmark::State& state) {
    const KRBlowFish bf(kKey);
    const std::vector<char> cipher = bf.Encrypt(std::vector<char>(static_cast<size_t>(state.range(0)), 'x'));
    for (auto _ : state) benchmark::DoNotOptimize(bf.Decrypt(cipher));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_BlowFishDecryptVector)->Arg(6)->Arg(1024)->Arg(64 << 10);

}  // namespace

#if MR_BENCH_HAS_PLATFORM_FAKE
#include "app/KRUserData.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefaults.h"
#include "tests/fakes/PlatformFake.h"

namespace {

// One encrypted write and read back of a best score, in memory (no flush).
void BM_UserDataSetGetInt(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "marblerush-bench-userdata").string();
    eng::FileUtils::instance().setWritablePath(dir);
    eng::UserDefaults::instance().reload();
    PlatformFake::instance().setText("PXGetDeviceID", "bench-device-0001");
    int value = 0;
    for (auto _ : state) {
        KRUserData::setIntForKey("UserScore", ++value);
        benchmark::DoNotOptimize(KRUserData::getIntForKey("UserScore", 0));
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_UserDataSetGetInt);

}  // namespace
#endif

BENCHMARK_MAIN();
