// Reading platform answers: every member of every record, and the rules for missing, mistyped
// and malformed input.
#include <gtest/gtest.h>

#include <string>

#include "platform/KRPlatformJson.h"

using KRPlatformJson::readAnswer;
using KRPlatformJson::recordFor;

// The numbers all differ, so a member read from the wrong key shows up as a wrong value instead of
// passing by chance.
TEST(PlatformJson, ChallengeRecordReadsEveryMember) {
    const std::string json = R"({"challengeId":11,"challenger":true,"target":22,"nickname":"Ann","icon":"http://i",
        "stake":33,"manifesto":"go","remainingTime":44,"oneselfScore":55,"targetScore":66,"status":2,"gameid":77})";
    ChallengeRecordInfo r;
    ASSERT_TRUE(readAnswer(json, r));
    EXPECT_EQ(r.challengeId, 11);
    EXPECT_TRUE(r.challenger);
    EXPECT_EQ(r.target, 22);
    EXPECT_EQ(r.nickname, "Ann");
    EXPECT_EQ(r.icon, "http://i");
    EXPECT_EQ(r.stake, 33);
    EXPECT_EQ(r.manifesto, "go");
    EXPECT_EQ(r.remainingTime, 44);
    EXPECT_EQ(r.oneselfScore, 55);
    EXPECT_EQ(r.targetScore, 66);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.gameid, 77);

    std::vector<ChallengeRecordInfo> list;
    // The same reader takes an array into a vector. The bare 7 adds no entry, not even a default
    // one, so the record with id 12 lands at index 1.
    ASSERT_TRUE(readAnswer("[" + json + R"(,7,{"challengeId":12}])", list));
    ASSERT_EQ(list.size(), 2u) << "non-object elements are skipped";
    EXPECT_EQ(list[0].gameid, 77);
    EXPECT_EQ(list[1].challengeId, 12);
}

TEST(PlatformJson, OtherUserAndUserDetailReadEveryMember) {
    OtherUserInfo o;
    // Games are nested records with keys of their own. The second one spells its key in lower
    // case, so it still counts as an entry but its id keeps the default 0.
    ASSERT_TRUE(readAnswer(R"({"avatar":"a","gender":1,"name":"Bo","uid":9,"won":3,
        "games":[{"gameId":5,"icon":"i","name":"g","played":true,"ranked":true},{"gameid":6}]})", o));
    EXPECT_EQ(o.avatar, "a");
    EXPECT_EQ(o.gender, 1);
    EXPECT_EQ(o.name, "Bo");
    EXPECT_EQ(o.uid, 9);
    EXPECT_EQ(o.won, 3);
    ASSERT_EQ(o.games.size(), 2u);
    EXPECT_EQ(o.games[0].gameId, 5);
    EXPECT_EQ(o.games[0].icon, "i");
    EXPECT_EQ(o.games[0].name, "g");
    EXPECT_TRUE(o.games[0].played);
    EXPECT_TRUE(o.games[0].ranked);
    EXPECT_EQ(o.games[1].gameId, 0) << "the key is gameId, not gameid";
    // A missing name leaves the default in place even though the rest of the object was read.
    EXPECT_EQ(recordFor<OtherUserInfo>(true, R"({"uid":1})").name, "MintLeaf");

    UserDetailInfo d;
    ASSERT_TRUE(readAnswer(R"({"achievement":1,"avatar":"av","gender":2,"uid":3,"nickname":"n","guest":true,
        "credit":4,"won":5,"signature":"s"})", d));
    EXPECT_EQ(d.achievement, 1);
    EXPECT_EQ(d.avatar, "av");
    EXPECT_EQ(d.gender, 2);
    EXPECT_EQ(d.uid, 3);
    EXPECT_EQ(d.nickname, "n");
    EXPECT_TRUE(d.guest);
    EXPECT_EQ(d.credit, 4);
    EXPECT_EQ(d.won, 5);
    EXPECT_EQ(d.signature, "s");
    EXPECT_TRUE(d.reserved.empty());
}

// recordFor takes the answer's ok flag with the text and returns the record by value, where
// readAnswer fills a record owned by the caller and reports success.
TEST(PlatformJson, SmallRecordsReadEveryMember) {
    const auto brief = recordFor<FreshUserBrief>(true, R"({"credit":8,"hasRankReward":true,"hasChallengeMSG":true})");
    EXPECT_EQ(brief.credit, 8);
    EXPECT_TRUE(brief.hasRankReward);
    EXPECT_TRUE(brief.hasChallengeMSG);
    const auto invite = recordFor<InviteChallengeInfo>(true, R"({"challengeId":1,"credit":2,"remainingTime":3})");
    EXPECT_EQ(invite.challengeId, 1);
    EXPECT_EQ(invite.credit, 2);
    EXPECT_EQ(invite.remainingTime, 3);
    const auto accept = recordFor<AcceptChallengeInfo>(true, R"({"credit":4,"remainingTime":5})");
    EXPECT_EQ(accept.credit, 4);
    EXPECT_EQ(accept.remainingTime, 5);
    const auto submit = recordFor<SubmitScoreInfo>(true, R"({"win":true,"credit":6,"stake":7,"challengeId":8})");
    EXPECT_TRUE(submit.win);
    EXPECT_EQ(submit.credit, 6);
    EXPECT_EQ(submit.stake, 7);
    EXPECT_EQ(submit.challengeId, 8);
    const auto time = recordFor<RemoteTime>(true, R"({"ts":1700000000,"delay":9})");
    EXPECT_EQ(time.ts, 1700000000);
    EXPECT_EQ(time.delay, 9);

    // The record type may be a vector, in which case the text must be an array.
    const auto targets =
        recordFor<std::vector<RecommendedTargetInfo>>(true, R"([{"uid":1,"nickname":"x","avatar":"y"}])");
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].uid, 1);
    EXPECT_EQ(targets[0].nickname, "x");
    EXPECT_EQ(targets[0].avatar, "y");
    const auto games = recordFor<std::vector<RecommendGame>>(true, R"([{"gameid":2,"icon":"i","name":"n","url":"u"}])");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].gameid, 2);
    EXPECT_EQ(games[0].icon, "i");
    EXPECT_EQ(games[0].name, "n");
    EXPECT_EQ(games[0].url, "u");

    // One answer fills two separate lists. Both have a picture member, so the texts differ to show
    // which list each came from.
    const auto ads = recordFor<PXAdsData>(true, R"({"platforms":[{"picture":"p1"},{"picture":"p2"}],
        "games":[{"gameid":3,"name":"n","icon":"i","description":"d","picture":"p"}]})");
    ASSERT_EQ(ads.platforms.size(), 2u);
    EXPECT_EQ(ads.platforms[1].picture, "p2");
    ASSERT_EQ(ads.games.size(), 1u);
    EXPECT_EQ(ads.games[0].gameid, 3);
    EXPECT_EQ(ads.games[0].name, "n");
    EXPECT_EQ(ads.games[0].icon, "i");
    EXPECT_EQ(ads.games[0].description, "d");
    EXPECT_EQ(ads.games[0].picture, "p");
}

TEST(PlatformJson, RankingAwards) {
    // Awards are keyed by numeric text. The weekly object has no "1101", so that member stays 0
    // without disturbing the "1100" beside it.
    const auto award = recordFor<RankingAwardInfo>(true, R"({"daily":{"1100":1,"1101":2},"weekly":{"1100":3},
        "rewardTime":{"hour":4,"minute":5,"week":6,"day":7}})");
    EXPECT_EQ(award.daily1100, 1);
    EXPECT_EQ(award.daily1101, 2);
    EXPECT_EQ(award.weekly1100, 3);
    EXPECT_EQ(award.weekly1101, 0);
    EXPECT_EQ(award.hour, 4);
    EXPECT_EQ(award.minute, 5);
    EXPECT_EQ(award.week, 6);
    EXPECT_EQ(award.day, 7);

    // In this record the amounts sit one level deeper, under "rewards", next to the ranking.
    const auto better = recordFor<RankingBetterAwardInfo>(true, R"({"daily":{"ranking":1,"rewards":{"1100":2,"1101":3}},
        "weekly":{"ranking":4,"rewards":{"1100":5,"1101":6}}})");
    EXPECT_EQ(better.dailyRanking, 1);
    EXPECT_EQ(better.daily1100, 2);
    EXPECT_EQ(better.daily1101, 3);
    EXPECT_EQ(better.weeklyRanking, 4);
    EXPECT_EQ(better.weekly1100, 5);
    EXPECT_EQ(better.weekly1101, 6);
}

TEST(PlatformJson, AwardAndRankingList) {
    // The daily part has isZeroNoAward set, so its 10 and 11 are dropped while rank 5 is kept. The
    // weekly part has no such flag and keeps 20 and 21.
    const auto a = recordFor<AwardAndRankingList>(true, R"({
        "daily":{"rank":5,"isZeroNoAward":true,"resources":{"1100":10,"1101":11}},
        "weekly":{"rank":6,"resources":{"1100":20,"1101":21},"ranking":[{"rank":2,"uid":2},{"rank":1,"uid":1}]},
        "timeToWeekly":99,"ranks":[{"rank":9,"name":"z"},{"rank":8,"name":"y"}]})");
    EXPECT_TRUE(a.dailyPresent);
    EXPECT_EQ(a.dailyRank, 5);
    EXPECT_TRUE(a.dailyZeroNoAward);
    EXPECT_EQ(a.daily1100, 0) << "zero-score days give no award";
    EXPECT_EQ(a.daily1101, 0);
    EXPECT_TRUE(a.weeklyPresent);
    EXPECT_EQ(a.weeklyRank, 6);
    EXPECT_EQ(a.weekly1100, 20);
    EXPECT_EQ(a.weekly1101, 21);
    ASSERT_EQ(a.weeklyRanking.size(), 2u);
    // The nested weekly list is sorted by rank like the outer one: sent as 2, 1, it starts with
    // uid 1. The outer ranks 9, 8 start with "y" for the same reason.
    EXPECT_EQ(a.weeklyRanking[0].uid, 1);
    EXPECT_EQ(a.timeToWeekly, 99);
    ASSERT_EQ(a.ranks.size(), 2u);
    EXPECT_EQ(a.ranks[0].name, "y");

    // A part without its own rank counts as absent, and everything inside it is ignored. The rank
    // 1 within the weekly list does not stand in for the missing one.
    const auto noRanks = recordFor<AwardAndRankingList>(true, R"({"daily":{"resources":{"1100":1}},
        "weekly":{"ranking":[{"rank":1}],"resources":{"1100":1}}})");
    EXPECT_FALSE(noRanks.dailyPresent);
    EXPECT_EQ(noRanks.daily1100, 0) << "daily fields are read only when daily has a rank";
    EXPECT_FALSE(noRanks.weeklyPresent);
    EXPECT_TRUE(noRanks.weeklyRanking.empty());

    // The counterpart of the first case: a rank and no zero-score flag, so the daily amount of 7
    // is kept.
    const auto paid = recordFor<AwardAndRankingList>(true, R"({"daily":{"rank":1,"resources":{"1100":7}}})");
    EXPECT_EQ(paid.daily1100, 7);
}

TEST(PlatformJson, RewardDrawCategories) {
    // Category 1 fills the daily members and category 2 the weekly ones, while category 3 changes
    // nothing. Two weekly elements merge in order: the first gives rank 4, 40 and 41, the second
    // overwrites the rank with 5 and 41 with 51 but has no "1100", so 40 remains.
    const auto r = recordFor<AllRankingRewardInfo>(true, R"([
        {"category":1,"rank":3,"resources":{"1100":30,"1101":31}},
        {"category":3,"rank":99,"resources":{"1100":99}},
        {"category":2,"rank":4,"resources":{"1100":40,"1101":41}},
        {"category":2,"rank":5,"resources":{"1101":51}}])");
    EXPECT_TRUE(r.dailyPresent);
    EXPECT_EQ(r.dailyRank, 3);
    EXPECT_EQ(r.daily1100, 30);
    EXPECT_EQ(r.daily1101, 31);
    EXPECT_TRUE(r.weeklyPresent);
    EXPECT_EQ(r.weeklyRank, 5);
    EXPECT_EQ(r.weekly1100, 40) << "a member absent from the later element keeps the earlier value";
    EXPECT_EQ(r.weekly1101, 51);

    // The object would be a valid element inside an array. On its own it is not looked at, and the
    // record keeps its defaults.
    const auto notArray = recordFor<AllRankingRewardInfo>(true, R"({"category":1,"rank":3})");
    EXPECT_FALSE(notArray.dailyPresent);
    EXPECT_EQ(notArray.dailyRank, 0);
}

TEST(PlatformJson, MistypedAndOutOfRangeMembersKeepDefaults) {
    // Values are not converted: the text "12", the fraction 1.5 and the flag true do not become
    // integers, and the number 7 does not become a name. 4294967296 does not fit an int. One bad
    // member costs only itself, so rank -3 is still read and sorts ahead of the second user, who
    // has no rank.
    const auto u = recordFor<RankInfo>(true, R"({"timeToWeekly":"12","ranks":[
        {"uid":4294967296,"name":7,"score":1.5,"rank":-3,"avatar":null,"gender":true,"guest":1},
        {"uid":-2147483648,"guest":"true"}]})");
    EXPECT_EQ(u.timeToWeekly, 0);
    ASSERT_EQ(u.ranks.size(), 2u);
    EXPECT_EQ(u.ranks[0].rank, -3);
    EXPECT_EQ(u.ranks[0].uid, 0);
    EXPECT_EQ(u.ranks[0].name, "");
    EXPECT_EQ(u.ranks[0].score, 0);
    EXPECT_EQ(u.ranks[0].avatar, "");
    EXPECT_EQ(u.ranks[0].gender, 0);
    EXPECT_FALSE(u.ranks[0].guest) << "only the JSON value true is true";
    // The lowest int is in range and must be kept. It is written as a subtraction because
    // 2147483648 does not fit an int, so negating that literal would give a wider type.
    EXPECT_EQ(u.ranks[1].uid, -2147483647 - 1);
    EXPECT_FALSE(u.ranks[1].guest);
}

TEST(PlatformJson, MalformedInputGivesFalseAndLeavesTheRecord) {
    // Nesting this deep would exhaust the stack of a reader that recursed once per bracket without
    // a limit.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // The explicit length of 8 keeps the zero byte and the brace after it. Built from the pointer
    // alone, the string would end after the colon.
    const std::string inputs[] = {"", "{", "nul", "{\"a\":1}garbage", "1e999999", std::string("{\"ts\":\0}", 8), deep,
                                  "\xff\xfe{}"};
    for (const std::string& in : inputs) {
        RemoteTime t;
        // Differs from the default of 0, so the check below tells a record left alone from one
        // that was reset.
        t.ts = 5;
        // The message is cut to 20 characters because the deep input is 400000 long.
        EXPECT_FALSE(readAnswer(in, t)) << in.substr(0, 20);
        EXPECT_EQ(t.ts, 5);
        std::vector<RecommendGame> games;
        // The result is not checked, because the deep input is itself an array and a list may
        // accept it. What matters is that no entry is added.
        readAnswer(in, games);
        EXPECT_TRUE(games.empty());
    }
    std::vector<ChallengeRecordInfo> nested;
    // Well-formed deep nesting is accepted for a list. The single element of the outer array is
    // another array, not an object, so it is skipped and the list stays empty.
    EXPECT_TRUE(readAnswer("[" + std::string(100000, '[') + std::string(100000, ']') + "]", nested));
    EXPECT_TRUE(nested.empty());
}

TEST(PlatformJson, FlagAnswers) {
    bool used = false;
    EXPECT_TRUE(KRPlatformJson::readFlag(R"({"used":true})", "used", used));
    EXPECT_TRUE(used);
    // The return value says that the answer could be read, not that the flag is set. The text
    // "yes" is not the JSON value true, so the call succeeds and overwrites the true left by the
    // call before with false.
    EXPECT_TRUE(KRPlatformJson::readFlag(R"({"used":"yes"})", "used", used));
    EXPECT_FALSE(used);
}
