// The back-off of list reloads: waits that double from 30 s up to 10 minutes, spread by ±20 %
// from the seeded random source, none after an answer that counted down from above 0.
#include "social/KRReloadBackoff.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<float> waits(long seed, int n) {
    srand48(seed);
    KRReloadBackoff backoff;
    backoff.answered(false);
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(backoff.nextWait());
    return out;
}

TEST(ReloadBackoff, WaitsDoubleUpToTenMinutesWithinTwentyPercent) {
    const double bases[] = {30, 60, 120, 240, 480, 600, 600, 600};
    for (long seed : {1L, 2L, 99L}) {
        const std::vector<float> got = waits(seed, 8);
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_GE(got[i], bases[i] * 0.8 - 1e-3);
            EXPECT_LE(got[i], bases[i] * 1.2 + 1e-3);
        }
    }
}

TEST(ReloadBackoff, TheSameSeedReplaysTheSameWaitsAndSeedsDiffer) {
    EXPECT_EQ(waits(5, 6), waits(5, 6));
    EXPECT_NE(waits(5, 6), waits(6, 6));
}

TEST(ReloadBackoff, AnAnswerAheadReloadsAtOnceAndStartsOver) {
    KRReloadBackoff backoff;
    EXPECT_EQ(backoff.nextWait(), 0.f) << "a fresh panel's countdown really ended";
    backoff.answered(false);
    backoff.nextWait();
    backoff.nextWait();
    EXPECT_EQ(backoff.fruitlessReloads(), 2);
    backoff.answered(true);
    EXPECT_EQ(backoff.nextWait(), 0.f);
    EXPECT_EQ(backoff.fruitlessReloads(), 0);
    backoff.answered(false);
    const float first = backoff.nextWait();
    EXPECT_GE(first, 24.f);
    EXPECT_LE(first, 36.f);
}

}  // namespace
