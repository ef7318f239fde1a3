#pragma once
// Shared pieces of the ranking tests: answers built from small records, on the panels' shared
// fixture.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/ui/PanelTestSupport.h"

namespace ranktest {

constexpr int kMyUid = 7;

// One ranking entry as the platform sends it.
inline std::string user(int uid, int rank, int score = 100, const std::string& name = "player", bool guest = false,
                        const std::string& avatar = "") {
    return "{\"uid\":" + std::to_string(uid) + ",\"name\":\"" + name + "\",\"score\":" + std::to_string(score) +
           ",\"rank\":" + std::to_string(rank) + ",\"avatar\":\"" + avatar + "\",\"guest\":" +
           (guest ? "true" : "false") + "}";
}

using uitest::EventCounter;
inline std::string array(const std::vector<std::string>& items) { return uitest::jsonArray(items); }

// `count` entries ranked 1.., the signed-in player at `myIndex` (none when negative).
inline std::vector<std::string> users(int count, int myIndex = -1) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(user(i == myIndex ? kMyUid : 100 + i, i + 1, 1000 - i));
    return out;
}

inline std::string rankListJson(int timeToWeekly, const std::vector<std::string>& ranks) {
    return "{\"timeToWeekly\":" + std::to_string(timeToWeekly) + ",\"ranks\":" + array(ranks) + "}";
}

// A reward block: absent, or present with its rank and credits.
struct Block {
    bool present = false;
    int rank = 0;
    int credits = 0;
};

inline std::string blockJson(const Block& b, const std::string& extra = "") {
    return "{\"rank\":" + std::to_string(b.rank) + ",\"resources\":{\"1100\":" + std::to_string(b.credits) +
           ",\"1101\":1}" + extra + "}";
}

inline std::string awardsJson(const Block& daily, const Block& weekly,
                              const std::vector<std::string>& pastWeek = {}) {
    std::string out = "{";
    if (daily.present) out += "\"daily\":" + blockJson(daily, ",\"isZeroNoAward\":false") + ",";
    if (weekly.present) out += "\"weekly\":" + blockJson(weekly, ",\"ranking\":" + array(pastWeek)) + ",";
    return out + "\"timeToWeekly\":100,\"ranks\":[]}";
}

class RankTest : public uitest::PanelTest {
protected:
    RankTest() : RankTest(mrtest::Harness::Options()) {}
    explicit RankTest(const mrtest::Harness::Options& options)
        : PanelTest(options, {"game1", "game14", "game15", "english0", "english1", "english2"}) {}

    void deviceLanguage(const std::string& code) {
        fake().setText("PXGetLanguage", code);
        KRGameHelper::initLocalLanguage();
        uitest::resetStores();
    }
    void signIn(int uid = kMyUid) {
        fake().setText("PXGetMyUserDetailInfo", "{\"uid\":" + std::to_string(uid) + ",\"nickname\":\"me\"}");
        fake().setBool("PXIsAccountLoggin", true);
    }

    // Answers the latest request of its kind; the answer is handled in the next frame.
    void answerRankList(const std::string& json, bool ok = true) {
        java().PXAsyncRankListCallback(fake().lastRequestId("PXAsyncRankList"), ok, false, json);
        harness.step();
    }
    void answerAwards(const std::string& json, bool ok = true) {
        java().PXAsyncTakeAwardsAndGetRankingListCallback(fake().lastRequestId("PXAsyncTakeAwardsAndGetRankingList"),
                                                          ok, json);
        harness.step();
    }
};

}  // namespace ranktest
