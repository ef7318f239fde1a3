#pragma once
// Sample records for the gallery's screens: players, challenges, advertisements and the
// player's progress, with the longest names and figures a screen has to hold.
#include <string>
#include <vector>

#include "platform/KRPlatformRecords.h"

namespace gallerysamples {

// A role with a three-digit gold price and one bought with credits.
constexpr int kGoldRole = 37;
constexpr int kCreditRole = 98;
// The gold of a player far short of kGoldRole's price.
constexpr int kShortGold = 12;

// A long player name in the device's language, and a short one.
std::string longName();
std::string shortName();

// Ten players of the weekly ranking, the signed-in player among them at `myRank`.
std::vector<RankUserInfo> ranking(int myRank);
// The rank list's answer: that ranking, 3 days 23:59:59 before the weekly reset.
RankInfo rankInfo(int myRank);
// The reward answers of the rules: the rewards of a rank, and of the next better one.
RankingAwardInfo rankingAward();
RankingBetterAwardInfo betterAward(int rank);
RankUserInfo opponent();
// A challenge against `opponent()` with the given status (0 open, 1 won, 2 lost, 3 draw) and
// side (true: the player sent it).
ChallengeRecordInfo challenge(int status, bool sentByPlayer);
std::vector<ChallengeRecordInfo> challenges();
std::vector<RecommendedTargetInfo> targets();
PXAdsData ads();

// The player's progress: gold, a best score of `best` and a run of `score` just ended.
void setProgress(int score, int best);
// The gift timer: ready, or waiting with 11:58:37 to go.
void setGift(bool ready);
// A saved score task for `kGoldRole`, begun just now with `reached` of its 60 points, or (when
// `finished`) reached just now, so that its discount runs; for the offer card of the next result
// screen. The run just ended must keep the task under its score for the task card.
void setSavedTask(int reached, bool finished);
// No saved task: the card chooses from the rest of the progress.
void clearSavedTask();

}  // namespace gallerysamples
