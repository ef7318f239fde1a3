// Throughput of the local store's cipher (whole blocks in place, and the padded vector form)
// against OpenSSL's Blowfish ECB on the same buffers with the same key, and the cost of one
// encrypted store write and read. One block (8 bytes) is compared with OpenSSL's low-level
// BF_ecb_encrypt, a plain call like ours: through EVP a single block would mostly measure EVP's
// dispatch. Longer buffers go through EVP, whose one call covers the whole buffer.
#include <benchmark/benchmark.h>
// BF_ecb_encrypt is OpenSSL's one-block call: deprecated in 3.0 in favour of EVP, still the
// same work as ours for a single block.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/KRBlowFish.h"
#include "app/KRToolString.h"
#include "bench/BenchSummary.h"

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
BENCHMARK(BM_BlowFishEncryptBlocks)->Arg(8)->Arg(1024)->Arg(64 << 10)->Repetitions(5);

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
BENCHMARK(BM_BlowFishDecryptBlocks)->Arg(8)->Arg(1024)->Arg(64 << 10)->Repetitions(5);

// OpenSSL's Blowfish ECB (legacy provider) over the same buffers, in place, no padding, with the
// key schedule done once outside the loop as above.
class OpenSslBlowfish {
public:
    explicit OpenSslBlowfish(bool encrypt) {
        static OSSL_PROVIDER* const legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        static OSSL_PROVIDER* const standard = OSSL_PROVIDER_load(nullptr, "default");
        cipher_ = legacy && standard ? EVP_CIPHER_fetch(nullptr, "BF-ECB", nullptr) : nullptr;
        ctx_ = EVP_CIPHER_CTX_new();
        const int enc = encrypt ? 1 : 0;
        ok_ = cipher_ && ctx_ && EVP_CipherInit_ex2(ctx_, cipher_, nullptr, nullptr, enc, nullptr) == 1 &&
              EVP_CIPHER_CTX_set_key_length(ctx_, int(kKey.size())) == 1 &&
              EVP_CipherInit_ex2(ctx_, nullptr, reinterpret_cast<const unsigned char*>(kKey.data()), nullptr, enc,
                                 nullptr) == 1 &&
              EVP_CIPHER_CTX_set_padding(ctx_, 0) == 1;
    }
    ~OpenSslBlowfish() {
        EVP_CIPHER_CTX_free(ctx_);
        EVP_CIPHER_free(cipher_);
    }
    OpenSslBlowfish(const OpenSslBlowfish&) = delete;
    OpenSslBlowfish& operator=(const OpenSslBlowfish&) = delete;

    bool ok() const { return ok_; }
    bool run(unsigned char* data, size_t size) {
        int written = 0;
        return EVP_CipherUpdate(ctx_, data, &written, data, int(size)) == 1 && size_t(written) == size;
    }

private:
    EVP_CIPHER* cipher_ = nullptr;
    EVP_CIPHER_CTX* ctx_ = nullptr;
    bool ok_ = false;
};

// Both compute the same cipher with the same key: OpenSSL reads each half big-endian and ours
// little-endian, so a block agrees once the bytes of each half are reversed.
bool sameCipherAsOurs(OpenSslBlowfish& openssl, bool encrypt) {
    unsigned char big[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned char little[8] = {4, 3, 2, 1, 8, 7, 6, 5};
    const KRBlowFish ours(kKey);
    if (encrypt) ours.EncryptBlocks(little, 1);
    else ours.DecryptBlocks(little, 1);
    if (!openssl.run(big, sizeof big)) return false;
    for (int i = 0; i < 8; ++i) {
        if (big[i] != little[(i / 4) * 4 + 3 - i % 4]) return false;
    }
    return true;
}

void runOpenSsl(benchmark::State& state, bool encrypt) {
    OpenSslBlowfish bf(encrypt);
    if (!bf.ok()) {
        state.SkipWithError("OpenSSL has no Blowfish ECB (legacy provider missing)");
        return;
    }
    if (!sameCipherAsOurs(bf, encrypt)) {
        state.SkipWithError("OpenSSL's Blowfish and ours disagree on a block");
        return;
    }
    std::vector<unsigned char> data(static_cast<size_t>(state.range(0)), 0x5A);
    for (auto _ : state) {
        if (!bf.run(data.data(), data.size())) {
            state.SkipWithError("EVP_CipherUpdate failed");
            break;
        }
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// OpenSSL's one-block call on the same block, in place, with the key schedule done once.
void runOpenSslBlock(benchmark::State& state, bool encrypt) {
    BF_KEY key;
    BF_set_key(&key, int(kKey.size()), reinterpret_cast<const unsigned char*>(kKey.data()));
    const int direction = encrypt ? BF_ENCRYPT : BF_DECRYPT;
    // Same cipher as ours (OpenSSL reads each half big-endian, ours little-endian).
    unsigned char big[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned char little[8] = {4, 3, 2, 1, 8, 7, 6, 5};
    const KRBlowFish ours(kKey);
    if (encrypt) ours.EncryptBlocks(little, 1);
    else ours.DecryptBlocks(little, 1);
    BF_ecb_encrypt(big, big, &key, direction);
    for (int i = 0; i < 8; ++i) {
        if (big[i] != little[(i / 4) * 4 + 3 - i % 4]) {
            state.SkipWithError("OpenSSL's BF_ecb_encrypt and ours disagree on a block");
            return;
        }
    }
    unsigned char block[8];
    std::fill(block, block + 8, 0x5A);
    for (auto _ : state) {
        BF_ecb_encrypt(block, block, &key, direction);
        benchmark::DoNotOptimize(block);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 8);
}

void BM_OpenSslBfEcbBlockEncrypt(benchmark::State& state) { runOpenSslBlock(state, true); }
BENCHMARK(BM_OpenSslBfEcbBlockEncrypt)->Repetitions(5);

void BM_OpenSslBfEcbBlockDecrypt(benchmark::State& state) { runOpenSslBlock(state, false); }
BENCHMARK(BM_OpenSslBfEcbBlockDecrypt)->Repetitions(5);

void BM_OpenSslBlowfishEcbEncrypt(benchmark::State& state) { runOpenSsl(state, true); }
BENCHMARK(BM_OpenSslBlowfishEcbEncrypt)->Arg(8)->Arg(1024)->Arg(64 << 10)->Repetitions(5);

void BM_OpenSslBlowfishEcbDecrypt(benchmark::State& state) { runOpenSsl(state, false); }
BENCHMARK(BM_OpenSslBlowfishEcbDecrypt)->Arg(8)->Arg(1024)->Arg(64 << 10)->Repetitions(5);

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
#include "testing/fakes/PlatformFake.h"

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

namespace {

// Speed against OpenSSL per direction and buffer size: ratio = our MB/s over OpenSSL's MB/s; one
// block against BF_ecb_encrypt, longer buffers against EVP (and EVP's one block as a figure).
void summarise(const bench::Results& results) {
    for (const char* dir : {"Encrypt", "Decrypt"}) {
        const double evp = results.medianNs(std::string("BM_OpenSslBlowfishEcb") + dir + "/8");
        const std::string name = std::string("blowfish_ecb_") + (dir[0] == 'E' ? "encrypt_" : "decrypt_") + "8";
        bench::printFigure(name + "_openssl_evp", evp > 0 ? 8e3 / evp : 0, "MB/s");
    }
    for (const char* size : {"8", "1024", "65536"}) {
        for (const char* dir : {"Encrypt", "Decrypt"}) {
            const std::string ours = std::string("BM_BlowFish") + dir + "Blocks/" + size;
            const std::string theirs = std::string(size) == "8" ? std::string("BM_OpenSslBfEcbBlock") + dir
                                                                : std::string("BM_OpenSslBlowfishEcb") + dir + "/" + size;
            const double bytes = std::atof(size);
            const double oursMBs = results.medianNs(ours) > 0 ? bytes * 1e3 / results.medianNs(ours) : 0;
            const double theirsMBs = results.medianNs(theirs) > 0 ? bytes * 1e3 / results.medianNs(theirs) : 0;
            const std::string name = std::string("blowfish_ecb_") + (dir[0] == 'E' ? "encrypt_" : "decrypt_") + size;
            bench::printFigure(name, oursMBs, "MB/s");
            bench::printFigure(name + "_openssl", theirsMBs, "MB/s");
            bench::printRatio(name + "_vs_openssl", oursMBs, theirsMBs, 1.0, false);
            // Worst: the slowest repetition of each, as MB/s.
            const double oursWorst = results.worstNs(ours), theirsWorst = results.worstNs(theirs);
            bench::printWorst(name + "_vs_openssl", oursWorst > 0 ? bytes * 1e3 / oursWorst : 0,
                              theirsWorst > 0 ? bytes * 1e3 / theirsWorst : 0, "MB/s");
        }
    }
}

}  // namespace

MR_BENCHMARK_MAIN_INTERLEAVED_WITH_SUMMARY(summarise)
