// The rank-list answer is read in one pass over the text; the rank lists inside the
// awards-and-ranking answer are read from a parsed document by the member reads. Both must give
// the same users, in the same order, for any text.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/KRPlatformJson.h"
#include "platform/KRPlatformJsonRankList.h"

using KRPlatformJson::readAnswer;

namespace {

void expectSameUsers(const std::vector<RankUserInfo>& a, const std::vector<RankUserInfo>& b, const std::string& text) {
    ASSERT_EQ(a.size(), b.size()) << text;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].uid, b[i].uid) << i << ": " << text;
        EXPECT_EQ(a[i].name, b[i].name) << i << ": " << text;
        EXPECT_EQ(a[i].score, b[i].score) << i << ": " << text;
        EXPECT_EQ(a[i].rank, b[i].rank) << i << ": " << text;
        EXPECT_EQ(a[i].avatar, b[i].avatar) << i << ": " << text;
        EXPECT_EQ(a[i].gender, b[i].gender) << i << ": " << text;
        EXPECT_EQ(a[i].guest, b[i].guest) << i << ": " << text;
    }
}

// Users with shuffled and often equal ranks, so that the order of equal ranks shows.
std::string manyUsers(int count, int distinctRanks) {
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    std::string json = R"({"timeToWeekly":302400,"ranks":[)";
    for (int i : order) {
        if (json.back() != '[') json += ',';
        json += R"({"uid":)" + std::to_string(1000 + i) + R"(,"name":"Player )" + std::to_string(i) +
                R"(","score":)" + std::to_string(i * 37) + R"(,"rank":)" + std::to_string(i % distinctRanks) +
                R"(,"avatar":"http://img.example/a/)" + std::to_string(i) + R"(.png","gender":)" +
                std::to_string(i % 2) + R"(,"guest":)" + (i % 5 ? "false" : "true") + "}";
    }
    return json + "]}";
}

}  // namespace

TEST(RankListReading, MatchesTheDocumentReadingOfTheSameText) {
    const std::string texts[] = {
        manyUsers(100, 100),
        manyUsers(200, 3),
        // The first member of a name counts, whatever its type.
        R"({"ranks":[{"rank":2,"rank":1,"uid":5,"uid":6,"name":7,"name":"late","guest":true,"guest":false}],
            "ranks":[{"rank":0}],"timeToWeekly":"a","timeToWeekly":3})",
        // Nested values in a user, and elements that are not objects.
        R"({"ranks":[{"name":{"x":[1,{"rank":9}]},"guest":[true],"rank":3,"avatar":["a"]},[{"rank":1}],5,null,
            {"rank":2,"guest":true,"score":{"uid":1}},"str",{"ranks":[{"rank":-1}]}],"extra":{"ranks":[{"rank":7}]}})",
        // Integers only when they fit 32 bits.
        R"({"timeToWeekly":2147483648,"ranks":[{"uid":2147483647,"score":-2147483648,"rank":-2147483649,
            "gender":4294967295},{"uid":1e2,"score":-0,"rank":18446744073709551615,"gender":9223372036854775807},
            {"uid":-0.0,"rank":0.5,"score":-9223372036854775808}]})",
        // Escapes in keys and texts.
        R"({"r\u0061nks":[{"n\u0061me":"A\u00e9\"\\\/\n\ud83d\ude00","r\u0061nk":4,"avatar":"\u0000x"}]})",
        R"({"rank":1,"uid":2})",
        R"({"ranks":{"rank":1}})",
        R"({"ranks":"[]","timeToWeekly":-7})",
        R"({})",
        " \t\n{\"ranks\" : [ { \"rank\" : 1 } ] }\r\n",
        // A leading byte-order mark (or part of one) is skipped; an embedded NUL ends the text.
        "\xEF\xBB\xBF{\"ranks\":[{\"rank\":1}]}",
        "\xEF{\"timeToWeekly\":1}",
        "\xBB\xBF{\"timeToWeekly\":2}",
        std::string("{\"ranks\":[{\"rank\":3}]}\0junk", 27),
        std::string("{\"ranks\":[{\"name\":\"a\0b\"}]}", 27),
        // Not an object, or not JSON.
        R"([{"rank":1}])",
        "7",
        "",
        "{",
        R"({"ranks":[{"rank":1})",
        "{\"ranks\":[{\"rank\":1}]}x",
        R"({"ranks":[{"rank":01}]})",
        "{\"ranks\":[" + std::string(100000, '[') + std::string(100000, ']') + "]}",
        "{\"ranks\":[{\"rank\":" + std::string(100000, '[') + "]}",
        // Ranks at the ends of the integers, consecutive or not, and consecutive but for a repeat.
        R"({"ranks":[{"rank":2147483647,"uid":1},{"rank":-2147483648,"uid":2}]})",
        R"({"ranks":[{"rank":2147483647,"uid":1},{"rank":2147483646,"uid":2},{"rank":2147483645,"uid":3}]})",
        R"({"ranks":[{"rank":3,"uid":1},{"rank":1,"uid":2},{"rank":3,"uid":3}]})",
        manyUsers(20, 20),
    };
    // One record for all the texts in turn, as the answer's task keeps it.
    RankInfo kept;
    for (const std::string& text : texts) {
        RankInfo rank;
        AwardAndRankingList award;
        const bool rankRead = readAnswer(text, rank);
        ASSERT_EQ(rankRead, readAnswer(text, award)) << text.substr(0, 200);
        EXPECT_EQ(rank.timeToWeekly, award.timeToWeekly) << text.substr(0, 200);
        expectSameUsers(rank.ranks, award.ranks, text.substr(0, 200));
        // Read in place in its own copy, as the answer's task does: the same record.
        std::string own = text;
        RankInfo inPlace;
        ASSERT_EQ(KRPlatformJson::readAnswerInPlace(own, inPlace), rankRead) << text.substr(0, 200);
        EXPECT_EQ(inPlace.timeToWeekly, rank.timeToWeekly) << text.substr(0, 200);
        expectSameUsers(inPlace.ranks, rank.ranks, text.substr(0, 200));
        // Read into the kept record: nothing is left from the text before, and a failure leaves
        // it as fresh as the fresh record.
        std::string again = text;
        ASSERT_EQ(KRPlatformJson::readAnswerInPlaceReusing(again, kept), rankRead) << text.substr(0, 200);
        EXPECT_EQ(kept.timeToWeekly, rank.timeToWeekly) << text.substr(0, 200);
        expectSameUsers(kept.ranks, rank.ranks, text.substr(0, 200));
    }
}

TEST(RankListReading, AddsToWhatTheRecordHeldAndLeavesItOnFailure) {
    RankInfo info;
    info.timeToWeekly = 5;
    info.ranks.resize(2);
    info.ranks[0].rank = 4;
    info.ranks[0].uid = 40;
    info.ranks[1].rank = 1;
    info.ranks[1].uid = 10;

    EXPECT_FALSE(readAnswer("{\"timeToWeekly\":9,\"ranks\":[{\"rank\":2}]}garbage", info));
    EXPECT_EQ(info.timeToWeekly, 5);
    ASSERT_EQ(info.ranks.size(), 2u);
    EXPECT_EQ(info.ranks[0].uid, 40) << "a failed read sorts nothing either";

    ASSERT_TRUE(readAnswer(R"({"ranks":[{"rank":3,"uid":30},{"rank":0,"uid":0}]})", info));
    EXPECT_EQ(info.timeToWeekly, 5) << "absent from the text";
    std::vector<int> uids;
    for (const RankUserInfo& u : info.ranks) uids.push_back(u.uid);
    EXPECT_EQ(uids, (std::vector<int>{0, 10, 30, 40}));
}

TEST(RankListReading, SortByRankKeepsStdSortsOrderOfEqualRanks) {
    // Random ranks of few or many values; consecutive ranks (from -5) shuffled, rising, falling,
    // and shuffled with one rank given twice.
    enum Shape { kRandom1, kRandom3, kRandom1000, kShuffled, kRising, kFalling, kRepeated };
    for (int count : {0, 1, 2, 15, 16, 17, 100, 1000}) {
        for (Shape shape : {kRandom1, kRandom3, kRandom1000, kShuffled, kRising, kFalling, kRepeated}) {
            const size_t n = static_cast<size_t>(count);
            std::mt19937 random(static_cast<unsigned>(count * 31 + shape));
            std::vector<int> ranks(n);
            for (size_t i = 0; i < n; ++i) ranks[i] = static_cast<int>(i) - 5;
            switch (shape) {
                case kRandom1: case kRandom3: case kRandom1000: {
                    const unsigned distinct = shape == kRandom1 ? 1u : shape == kRandom3 ? 3u : 1000u;
                    for (int& r : ranks) r = static_cast<int>(random() % distinct);
                    break;
                }
                case kShuffled: std::shuffle(ranks.begin(), ranks.end(), random); break;
                case kRising: break;
                case kFalling: std::reverse(ranks.begin(), ranks.end()); break;
                case kRepeated:
                    std::shuffle(ranks.begin(), ranks.end(), random);
                    if (n > 1) ranks[n / 2] = ranks[0];
                    break;
            }
            std::vector<RankUserInfo> users(n);
            for (size_t i = 0; i < n; ++i) {
                users[i].uid = static_cast<int>(i);
                users[i].rank = ranks[i];
                users[i].name = "user with a name past the short-string size " + std::to_string(i);
            }
            std::vector<RankUserInfo> expected = users;
            std::sort(expected.begin(), expected.end(),
                      [](const RankUserInfo& a, const RankUserInfo& b) { return a.rank < b.rank; });
            KRPlatformJson::sortByRank(users);
            expectSameUsers(users, expected, std::to_string(count) + " users, shape " + std::to_string(shape));
        }
    }
}
