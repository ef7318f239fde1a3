// Catalogue answers: recommended targets and games, advertisement data, remote time.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzChecks.h"
#include "platform/KRPlatformJson.h"

using KRPlatformJson::readAnswer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<RecommendedTargetInfo> targets;
    // Every reader gets the same text, whichever answer it resembles. A refused read must leave
    // its fresh result empty, with no elements from before the fault.
    if (!readAnswer(text, targets)) FUZZ_CHECK(targets.empty());
    std::vector<RecommendGame> games;
    if (!readAnswer(text, games)) FUZZ_CHECK(games.empty());
    PXAdsData ads;
    if (!readAnswer(text, ads)) FUZZ_CHECK(ads.platforms.empty() && ads.games.empty());
    RemoteTime time;
    // Both fields must stay zero on refusal; a `ts` without its `delay` fails too.
    if (!readAnswer(text, time)) FUZZ_CHECK(time.ts == 0 && time.delay == 0);
    return 0;
}
