/*
 * Turns JSON answer texts into records, with the type of `out` choosing the readAnswer overload.
 * Each overload hands a lambda to withObject or withArray, which parses the text, checks the
 * top-level kind and runs the lambda only if both succeed. The lambda copies members one by one
 * through the tolerant reads of KRJsonReading, so one bad member costs its own field and not the
 * whole answer. Lists pass through readList, and rank lists are sorted afterwards. Nothing clears
 * `out` first, so callers wanting defaults pass a fresh record, as recordFor does.
 */
#include "platform/KRPlatformJson.h"

#include <algorithm>

#include "platform/KRJsonReading.h"
#include "platform/KRPlatformJsonRankList.h"

using rapidjson::Value;
using namespace KRJsonReading;

namespace KRPlatformJson {
namespace {

// Parses a top-level object (or array) and hands it to `fill`.
template <class Fill>
bool withObject(const std::string& text, Fill fill) {
    rapidjson::Document doc;
    // The kind is tested only after a successful parse. Returning here, before `fill` has run, is
    // what keeps the caller's record untouched on failure.
    if (!parse(text, doc) || !doc.IsObject()) return false;
    // The values live inside `doc`, which is destroyed on return, so `fill` has to copy what it
    // needs and keep no pointer or reference to a value.
    fill(static_cast<const Value&>(doc));
    return true;
}

// The counterpart for answers whose top level is an array. An empty array still counts as success:
// `fill` runs, finds no elements and the result is true.
template <class Fill>
bool withArray(const std::string& text, Fill fill) {
    rapidjson::Document doc;
    if (!parse(text, doc) || !doc.IsArray()) return false;
    fill(static_cast<const Value&>(doc));
    return true;
}

// Reads every object element of the array `list` (when it is one) into a new list entry.
template <class Record, class ReadOne>
void readList(const Value* list, std::vector<Record>& out, ReadOne readOne) {
    // A null `list` is what member() gives for a missing key, so callers can pass its result
    // straight in.
    if (!list || !list->IsArray()) return;
    for (const Value& element : list->GetArray()) {
        // Elements that are not objects are dropped without failing the read: [{}, 5, {}] appends
        // two entries, so positions in `out` need not match positions in the JSON array.
        if (!element.IsObject()) continue;
        // A new record for each element keeps a value from the previous element from showing
        // through where this one lacks the member.
        Record record;
        readOne(element, record);
        // Entries are appended after whatever `out` already holds, so reading twice into the same
        // vector accumulates both lists.
        out.push_back(std::move(record));
    }
}

// Passed to readList as the per-element reader. A user without a valid "rank" is still kept, with
// the record's default rank, and is sorted by that.
void readRankUser(const Value& o, RankUserInfo& r) {
    readInt(o, "uid", r.uid);
    readString(o, "name", r.name);
    readInt(o, "score", r.score);
    readInt(o, "rank", r.rank);
    readString(o, "avatar", r.avatar);
    readInt(o, "gender", r.gender);
    readBool(o, "guest", r.guest);
}

// Serves both the "ranks" and the weekly "ranking" lists. The sort covers the whole vector,
// including entries that were there before the call.
void readRankUsers(const Value* list, std::vector<RankUserInfo>& out) {
    readList(list, out, readRankUser);
    sortByRank(out);
}

// The members "1100" and "1101" of `object`, each only when present.
void readResources(const Value* object, int& r1100, int& r1101) {
    // Lets callers pass the result of member() unchecked; with no object, both amounts keep their
    // earlier values.
    if (!object) return;
    readInt(*object, "1100", r1100);
    readInt(*object, "1101", r1101);
}

// Shared by the single-record answer and the record list, so a member added here reaches both.
void readChallengeRecord(const Value& o, ChallengeRecordInfo& r) {
    readInt(o, "challengeId", r.challengeId);
    readBool(o, "challenger", r.challenger);
    readInt(o, "target", r.target);
    readString(o, "nickname", r.nickname);
    readString(o, "icon", r.icon);
    readInt(o, "stake", r.stake);
    readString(o, "manifesto", r.manifesto);
    readInt(o, "remainingTime", r.remainingTime);
    readInt(o, "oneselfScore", r.oneselfScore);
    readInt(o, "targetScore", r.targetScore);
    readInt(o, "status", r.status);
    readInt(o, "gameid", r.gameid);
}

}  // namespace

bool readAnswer(const std::string& text, OtherUserInfo& out) {
    return withObject(text, [&](const Value& o) {
        readString(o, "avatar", out.avatar);
        // A missing "games" member or one that is not an array adds no games, and the rest of the
        // user is still read.
        readList(member(o, "games"), out.games, [](const Value& g, UserGameInfo& game) {
            readInt(g, "gameId", game.gameId);
            readString(g, "icon", game.icon);
            readString(g, "name", game.name);
            readBool(g, "played", game.played);
            readBool(g, "ranked", game.ranked);
        });
        readInt(o, "gender", out.gender);
        readString(o, "name", out.name);
        readInt(o, "uid", out.uid);
        readInt(o, "won", out.won);
    });
}

bool readAnswer(const std::string& text, FreshUserBrief& out) {
    return withObject(text, [&](const Value& o) {
        readInt(o, "credit", out.credit);
        readBool(o, "hasRankReward", out.hasRankReward);
        readBool(o, "hasChallengeMSG", out.hasChallengeMSG);
    });
}

// The rank-list answer is read in KRPlatformJsonRankList.cpp.

bool readAnswer(const std::string& text, AllRankingRewardInfo& out) {
    // Each element describes one period: category 1 fills the daily fields, 2 the weekly ones. For
    // example [{"category":2,"rank":7,"resources":{"1100":50}}] sets weeklyRank to 7, weekly1100
    // to 50 and weeklyPresent to true, and leaves weekly1101 and the daily fields alone.
    return withArray(text, [&](const Value& list) {
        for (const Value& element : list.GetArray()) {
            // Reset for each element: a missing or mistyped category stays 0 and is skipped below
            // instead of inheriting the previous element's period. This also covers elements that
            // are not objects.
            int category = 0;
            readInt(element, "category", category);
            if (category != 1 && category != 2) continue;
            const bool daily = category == 1;
            // The conditional yields the field itself, not a copy, so readInt writes straight into
            // the chosen one. If a category occurs twice, the later element overwrites only the
            // members it has.
            readInt(element, "rank", daily ? out.dailyRank : out.weeklyRank);
            // Resources are optional: without them the amounts stay as they were, but the period
            // is still marked present.
            const Value* resources = member(element, "resources");
            if (resources && resources->IsObject()) {
                readResources(resources, daily ? out.daily1100 : out.weekly1100,
                              daily ? out.daily1101 : out.weekly1101);
            }
            (daily ? out.dailyPresent : out.weeklyPresent) = true;
        }
    });
}

bool readAnswer(const std::string& text, RankingAwardInfo& out) {
    return withObject(text, [&](const Value& o) {
        readResources(member(o, "daily"), out.daily1100, out.daily1101);
        readResources(member(o, "weekly"), out.weekly1100, out.weekly1101);
        // Without "rewardTime" the four time fields keep their values and the answer still
        // succeeds.
        if (const Value* time = member(o, "rewardTime")) {
            readInt(*time, "hour", out.hour);
            readInt(*time, "minute", out.minute);
            readInt(*time, "week", out.week);
            readInt(*time, "day", out.day);
        }
    });
}

bool readAnswer(const std::string& text, RankingBetterAwardInfo& out) {
    return withObject(text, [&](const Value& o) {
        // A period may be absent, in which case its ranking and amounts stay unchanged. Here the
        // amounts sit one level deeper, under "rewards".
        if (const Value* daily = member(o, "daily")) {
            readInt(*daily, "ranking", out.dailyRanking);
            readResources(member(*daily, "rewards"), out.daily1100, out.daily1101);
        }
        if (const Value* weekly = member(o, "weekly")) {
            readInt(*weekly, "ranking", out.weeklyRanking);
            readResources(member(*weekly, "rewards"), out.weekly1100, out.weekly1101);
        }
    });
}

bool readAnswer(const std::string& text, AwardAndRankingList& out) {
    return withObject(text, [&](const Value& o) {
        const Value* daily = member(o, "daily");
        // The period counts as present as soon as it has a "rank" member, whatever its type: a
        // rank given as text leaves dailyRank unchanged but still sets dailyPresent.
        if (daily && member(*daily, "rank")) {
            readInt(*daily, "rank", out.dailyRank);
            readBool(*daily, "isZeroNoAward", out.dailyZeroNoAward);
            // The flag has to be read before this test. When it is true the daily amounts are not
            // read, even if "resources" is there; the weekly part has no such flag.
            if (!out.dailyZeroNoAward) readResources(member(*daily, "resources"), out.daily1100, out.daily1101);
            out.dailyPresent = true;
        }
        const Value* weekly = member(o, "weekly");
        if (weekly && member(*weekly, "rank")) {
            readInt(*weekly, "rank", out.weeklyRank);
            readResources(member(*weekly, "resources"), out.weekly1100, out.weekly1101);
            // Read only when the weekly part has a "rank"; the top-level "ranks" list below does
            // not depend on either period.
            readRankUsers(member(*weekly, "ranking"), out.weeklyRanking);
            out.weeklyPresent = true;
        }
        readInt(o, "timeToWeekly", out.timeToWeekly);
        readRankUsers(member(o, "ranks"), out.ranks);
    });
}

// True means the top level was an array, not that records were found, so callers tell an empty
// list from a failed read by the result.
bool readAnswer(const std::string& text, std::vector<ChallengeRecordInfo>& out) {
    return withArray(text, [&](const Value& list) { readList(&list, out, readChallengeRecord); });
}

bool readAnswer(const std::string& text, ChallengeRecordInfo& out) {
    return withObject(text, [&](const Value& o) { readChallengeRecord(o, out); });
}

bool readAnswer(const std::string& text, InviteChallengeInfo& out) {
    return withObject(text, [&](const Value& o) {
        readInt(o, "challengeId", out.challengeId);
        readInt(o, "credit", out.credit);
        readInt(o, "remainingTime", out.remainingTime);
    });
}

bool readAnswer(const std::string& text, AcceptChallengeInfo& out) {
    return withObject(text, [&](const Value& o) {
        readInt(o, "credit", out.credit);
        readInt(o, "remainingTime", out.remainingTime);
    });
}

bool readAnswer(const std::string& text, SubmitScoreInfo& out) {
    return withObject(text, [&](const Value& o) {
        // A number does not count as true: "win": 1 sets `win` to false, while a missing member
        // leaves it as it was.
        readBool(o, "win", out.win);
        readInt(o, "credit", out.credit);
        readInt(o, "stake", out.stake);
        readInt(o, "challengeId", out.challengeId);
    });
}

bool readAnswer(const std::string& text, std::vector<RecommendedTargetInfo>& out) {
    return withArray(text, [&](const Value& list) {
        readList(&list, out, [](const Value& o, RecommendedTargetInfo& r) {
            readInt(o, "uid", r.uid);
            readString(o, "nickname", r.nickname);
            readString(o, "avatar", r.avatar);
        });
    });
}

bool readAnswer(const std::string& text, std::vector<RecommendGame>& out) {
    return withArray(text, [&](const Value& list) {
        readList(&list, out, [](const Value& o, RecommendGame& r) {
            readInt(o, "gameid", r.gameid);
            readString(o, "icon", r.icon);
            readString(o, "name", r.name);
            readString(o, "url", r.url);
        });
    });
}

bool readAnswer(const std::string& text, PXAdsData& out) {
    return withObject(text, [&](const Value& o) {
        // An object without "picture" still adds an entry holding the default text, so the length
        // of the list does not tell how many pictures there are.
        readList(member(o, "platforms"), out.platforms,
                 [](const Value& p, PXPlatformAdsData& r) { readString(p, "picture", r.picture); });
        readList(member(o, "games"), out.games, [](const Value& g, PXGameAdsData& r) {
            readInt(g, "gameid", r.gameid);
            readString(g, "name", r.name);
            readString(g, "icon", r.icon);
            readString(g, "description", r.description);
            readString(g, "picture", r.picture);
        });
    });
}

bool readAnswer(const std::string& text, RemoteTime& out) {
    return withObject(text, [&](const Value& o) {
        // A number too large for 32 bits, such as 5000000000, leaves `ts` unchanged while the
        // function still returns true, so the result alone does not prove that a time was read.
        readInt(o, "ts", out.ts);
        readInt(o, "delay", out.delay);
    });
}

bool readAnswer(const std::string& text, UserDetailInfo& out) {
    return withObject(text, [&](const Value& o) {
        readInt(o, "achievement", out.achievement);
        readString(o, "avatar", out.avatar);
        readInt(o, "gender", out.gender);
        readInt(o, "uid", out.uid);
        readString(o, "nickname", out.nickname);
        readBool(o, "guest", out.guest);
        readInt(o, "credit", out.credit);
        readInt(o, "won", out.won);
        readString(o, "signature", out.signature);
    });
}

// The result tells whether the text was an object, and the flag itself arrives in `out`. With the
// key missing the result is still true and `out` keeps the caller's value, so it should be
// initialised before the call.
bool readFlag(const std::string& text, const char* key, bool& out) {
    return withObject(text, [&](const Value& o) { readBool(o, key, out); });
}

}  // namespace KRPlatformJson
