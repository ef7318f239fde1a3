#pragma once
// Plain value records that the platform facade hands to completions. Every field starts at
// 0, false or empty (the other user's name at "MintLeaf") and keeps that value when an answer
// is missing, is not parsed or lacks the member.
#include <string>
#include <vector>

// One user in a ranking.
struct RankUserInfo {
    int uid = 0;
    std::string name;
    int score = 0;
    int rank = 0;  // sort key
    std::string avatar;  // picture URL
    int gender = 0;
    bool guest = false;
};

// Answer to the rank-list request.
struct RankInfo {
    int timeToWeekly = 0;  // seconds until the weekly reset
    std::vector<RankUserInfo> ranks;  // sorted by rank ascending
};

// Answer to the take-awards-and-ranking request. Amounts: resource 1100 is the PX credit,
// 1101 a second resource carried alongside.
struct AwardAndRankingList {
    int dailyRank = 0;
    bool dailyZeroNoAward = false;
    int daily1100 = 0;
    int daily1101 = 0;
    bool dailyPresent = false;
    int weeklyRank = 0;
    int weekly1100 = 0;
    int weekly1101 = 0;
    std::vector<RankUserInfo> weeklyRanking;  // sorted by rank ascending
    bool weeklyPresent = false;
    int timeToWeekly = 0;
    std::vector<RankUserInfo> ranks;  // sorted by rank ascending
};

// Answer to the reward-draw request.
struct AllRankingRewardInfo {
    bool dailyPresent = false;
    int dailyRank = 0;
    int daily1100 = 0;
    int daily1101 = 0;
    bool weeklyPresent = false;
    int weeklyRank = 0;
    int weekly1100 = 0;
    int weekly1101 = 0;
};

// Answer to the ranking-award request: amounts and the payout time.
struct RankingAwardInfo {
    int daily1100 = 0;
    int daily1101 = 0;
    int weekly1100 = 0;
    int weekly1101 = 0;
    int hour = 0;
    int minute = 0;
    int week = 0;
    int day = 0;
};

// Answer to the better-award request.
struct RankingBetterAwardInfo {
    int dailyRanking = 0;
    int daily1100 = 0;
    int daily1101 = 0;
    int weeklyRanking = 0;
    int weekly1100 = 0;
    int weekly1101 = 0;
};

// Answer to the user-brief refresh.
struct FreshUserBrief {
    int credit = 0;
    bool hasRankReward = false;
    bool hasChallengeMSG = false;
};

// The signed-in user's details.
struct UserDetailInfo {
    std::string reserved;  // never filled
    int achievement = 0;
    std::string avatar;
    int gender = 0;
    int uid = 0;
    std::string nickname;
    bool guest = false;
    int credit = 0;
    int won = 0;
    std::string signature;
};

// One game of another user.
struct UserGameInfo {
    int gameId = 0;
    std::string icon;
    std::string name;
    bool played = false;
    bool ranked = false;
};

// Answer to the other-user request.
struct OtherUserInfo {
    std::string avatar;
    std::vector<UserGameInfo> games;
    int gender = 0;
    std::string name = "MintLeaf";
    int uid = 0;
    int won = 0;
    std::string reserved;  // never filled
};

// One challenge.
struct ChallengeRecordInfo {
    int challengeId = 0;
    bool challenger = false;  // the signed-in user issued the challenge
    int target = 0;
    std::string nickname;
    std::string icon;
    int stake = 0;
    std::string manifesto;
    int remainingTime = 0;
    int oneselfScore = 0;
    int targetScore = 0;
    int status = 0;
    int gameid = 0;
};

struct InviteChallengeInfo {
    int challengeId = 0;
    int credit = 0;
    int remainingTime = 0;
};

struct AcceptChallengeInfo {
    int credit = 0;
    int remainingTime = 0;
};

struct SubmitScoreInfo {
    bool win = false;
    int credit = 0;
    int stake = 0;
    int challengeId = 0;
};

struct RecommendedTargetInfo {
    int uid = 0;
    std::string nickname;
    std::string avatar;
};

struct RecommendGame {
    int gameid = 0;
    std::string icon;
    std::string name;
    std::string url;
};

struct RemoteTime {
    int ts = 0;
    int delay = 0;
};

// Platform advertisement data.
struct PXPlatformAdsData {
    std::string picture;
};

struct PXGameAdsData {
    int gameid = 0;
    std::string name;
    std::string icon;
    std::string description;
    std::string picture;
};

struct PXAdsData {
    std::vector<PXPlatformAdsData> platforms;
    std::vector<PXGameAdsData> games;
};
