// Ranking answers: rank list, awards with ranking, reward draw, ranking awards. The rank list
// is read in one pass and the awards answer through a parsed document: both read the same
// "timeToWeekly" and "ranks" members, so they must agree on every text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzChecks.h"
#include "platform/KRPlatformJson.h"

using KRPlatformJson::readAnswer;

namespace {

bool sameUsers(const std::vector<RankUserInfo>& a, const std::vector<RankUserInfo>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].uid != b[i].uid || a[i].name != b[i].name || a[i].score != b[i].score || a[i].rank != b[i].rank ||
            a[i].avatar != b[i].avatar || a[i].gender != b[i].gender || a[i].guest != b[i].guest)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    RankInfo rank;
    const bool rankRead = readAnswer(text, rank);
    if (rankRead) {
        FUZZ_CHECK(sortedByRank(rank.ranks));
    } else {
        FUZZ_CHECK(rank.ranks.empty() && rank.timeToWeekly == 0);
    }

    // Read into one record kept from input to input, as the answer's task keeps it: nothing of
    // the input before shows.
    static RankInfo kept;
    std::string own = text;
    FUZZ_CHECK(KRPlatformJson::readAnswerInPlaceReusing(own, kept) == rankRead);
    FUZZ_CHECK(kept.timeToWeekly == rank.timeToWeekly && sameUsers(kept.ranks, rank.ranks));

    AwardAndRankingList award;
    const bool awardRead = readAnswer(text, award);
    FUZZ_CHECK(awardRead == rankRead && award.timeToWeekly == rank.timeToWeekly && sameUsers(rank.ranks, award.ranks));
    if (awardRead) {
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
