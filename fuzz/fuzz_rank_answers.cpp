// Ranking answers: rank list, awards with ranking, reward draw, ranking awards.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzChecks.h"
#include "platform/KRPlatformJson.h"

using KRPlatformJson::readAnswer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    RankInfo rank;
    if (readAnswer(text, rank)) {
        FUZZ_CHECK(sortedByRank(rank.ranks));
    } else {
        FUZZ_CHECK(rank.ranks.empty() && rank.timeToWeekly == 0);
    }

    AwardAndRankingList award;
    if (readAnswer(text, award)) {
        FUZZ_CHECK(sortedByRank(award.ranks) && sortedByRank(award.weeklyRanking));
        if (award.dailyZeroNoAward) FUZZ_CHECK(award.daily1100 == 0 && award.daily1101 == 0);
        if (!award.weeklyPresent) FUZZ_CHECK(award.weeklyRanking.empty() && award.weeklyRank == 0);
        if (!award.dailyPresent) FUZZ_CHECK(award.dailyRank == 0 && !award.dailyZeroNoAward);
    } else {
        FUZZ_CHECK(!award.dailyPresent && !award.weeklyPresent && award.ranks.empty());
    }

    AllRankingRewardInfo draw;
    if (!readAnswer(text, draw)) FUZZ_CHECK(!draw.dailyPresent && !draw.weeklyPresent && draw.dailyRank == 0);
    if (!draw.weeklyPresent) FUZZ_CHECK(draw.weeklyRank == 0 && draw.weekly1100 == 0);

    RankingAwardInfo rankingAward;
    readAnswer(text, rankingAward);
    RankingBetterAwardInfo better;
    readAnswer(text, better);
    return 0;
}
