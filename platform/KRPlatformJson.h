#pragma once
// Reading platform answers (JSON texts) into records. Each reader fills `out` from `text` and
// returns true when the text parsed as the expected top-level kind (object or array); otherwise
// `out` is left as it was. Members that are missing or of another type leave their field
// unchanged; a bool is true only for the JSON value true; lists come only from arrays, and
// rank lists are sorted by rank ascending. Any input is safe: deep nesting, huge numbers and
// malformed text all end in a false result or default fields.
#include <string>
#include <vector>

#include "platform/KRPlatformRecords.h"

namespace KRPlatformJson {

bool readAnswer(const std::string& text, OtherUserInfo& out);
bool readAnswer(const std::string& text, FreshUserBrief& out);
bool readAnswer(const std::string& text, RankInfo& out);
// The same, reading `text` in place: it is left overwritten (for an answer's own copy).
bool readAnswerInPlace(std::string& text, RankInfo& out);
// As readAnswerInPlace into a fresh RankInfo, but into `kept`, a record kept from answer to
// answer: its users' records and their texts' room are reused. On false `kept` is as fresh.
bool readAnswerInPlaceReusing(std::string& text, RankInfo& kept);
bool readAnswer(const std::string& text, AllRankingRewardInfo& out);  // top-level array
bool readAnswer(const std::string& text, RankingAwardInfo& out);
bool readAnswer(const std::string& text, RankingBetterAwardInfo& out);
bool readAnswer(const std::string& text, AwardAndRankingList& out);
bool readAnswer(const std::string& text, std::vector<ChallengeRecordInfo>& out);  // top-level array
bool readAnswer(const std::string& text, ChallengeRecordInfo& out);
bool readAnswer(const std::string& text, InviteChallengeInfo& out);
bool readAnswer(const std::string& text, AcceptChallengeInfo& out);
bool readAnswer(const std::string& text, SubmitScoreInfo& out);
bool readAnswer(const std::string& text, std::vector<RecommendedTargetInfo>& out);  // top-level array
bool readAnswer(const std::string& text, std::vector<RecommendGame>& out);  // top-level array
bool readAnswer(const std::string& text, PXAdsData& out);
bool readAnswer(const std::string& text, RemoteTime& out);
bool readAnswer(const std::string& text, UserDetailInfo& out);

// The bool member `key` of a top-level object (the free-revive answers).
bool readFlag(const std::string& text, const char* key, bool& out);

// The answer record for (ok, text): the defaults, filled from the text when ok and the text is
// not empty.
template <class Record>
Record recordFor(bool ok, const std::string& text) {
    Record record;
    if (ok && !text.empty()) readAnswer(text, record);
    return record;
}

}  // namespace KRPlatformJson
