#pragma once
// Checks shared by the fuzz targets: a broken expectation stops the fuzzer with a crash report.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/KRPlatformRecords.h"

#define FUZZ_CHECK(cond) \
    do {                 \
        if (!(cond)) std::abort(); \
    } while (0)

inline bool sortedByRank(const std::vector<RankUserInfo>& users) {
    return std::is_sorted(users.begin(), users.end(),
                          [](const RankUserInfo& a, const RankUserInfo& b) { return a.rank < b.rank; });
}
