/*
 * Builds fixed sample records and puts the saved game into a known progress, so that gallery
 * screens can be filled without a played run. The records are returned by value and agree with
 * each other through their ids, so a challenge points at the same player that the opponent record
 * describes. The setters write to shared game state that outlasts the screen being built, so a
 * state that depends on progress has to set it before creating its screen. Names and texts follow
 * the language at the moment of the call.
 */
#include "desktop/gallery/GallerySamples.h"

#include "app/KRGameHelper.h"
#include "app/KRGlobal.h"
#include "app/KRUserData.h"
#include "app/TovaGlobal.h"
#include "platform/KRIosAndroid.h"

namespace gallerysamples {

namespace {

constexpr int kGold = 98765;
// 11:58:37 left of the twelve-hour wait.
constexpr int kGiftElapsed = 43200 - (11 * 3600 + 58 * 60 + 37);

// The uid comes from the rank: rank 2 gives 1002, which challenge() repeats as its target, so the
// two must change together.
RankUserInfo player(int rank, const std::string& name, int score) {
    RankUserInfo info;
    info.uid = 1000 + rank;
    info.rank = rank;
    info.name = name;
    info.score = score;
    info.gender = rank % 2;
    return info;
}

}  // namespace

std::string longName() {
    return KRGameHelper::isChineseLanguage() ? "欧阳长风追月踏石的少年" : "Bartholomew Featherstonehaugh";
}

std::string shortName() { return KRGameHelper::isChineseLanguage() ? "小明" : "Ann"; }

std::vector<RankUserInfo> ranking(int myRank) {
    // The player's own row is the one with the signed-in user's id.
    const UserDetailInfo me = KRIosAndroid::GetInstance()->PXGetMyUserDetailInfo();
    std::vector<RankUserInfo> list;
    for (int rank = 1; rank <= 10; ++rank) {
        // Rank 2 is tested first and keeps the long name even when myRank is 2. With myRank 4 in
        // English, ranks 3 to 5 read Ann3, Ann, Ann5.
        const std::string name = rank == 2 ? longName() : rank == myRank ? shortName() : shortName() + std::to_string(rank);
        // Scores fall by 1111 a row, from 98888 at rank 1 to 88889 at rank 10, so the list is
        // already sorted.
        list.push_back(player(rank, name, 99999 - rank * 1111));
        // With a uid of 0 the row keeps its sample id and the short name.
        if (rank == myRank && me.uid != 0) {
            list.back().uid = me.uid;
            if (!me.nickname.empty()) list.back().name = me.nickname;
        }
    }
    return list;
}

RankInfo rankInfo(int myRank) {
    RankInfo info;
    // This is 345599 seconds, one short of four days.
    info.timeToWeekly = 3 * 86400 + 23 * 3600 + 59 * 60 + 59;
    info.ranks = ranking(myRank);
    return info;
}

RankingAwardInfo rankingAward() {
    RankingAwardInfo info;
    info.daily1100 = 30;
    info.weekly1100 = 300;
    info.hour = 21;
    info.minute = 30;
    info.week = 0;
    return info;
}

RankingBetterAwardInfo betterAward(int rank) {
    RankingBetterAwardInfo info;
    // Rank 4 gives 3; rank 1 has no better rank and stays at 1 instead of becoming 0.
    info.dailyRanking = rank > 1 ? rank - 1 : 1;
    info.daily1100 = 50;
    info.weeklyRanking = info.dailyRanking;
    info.weekly1100 = 500;
    return info;
}

RankUserInfo opponent() { return player(2, longName(), 88888); }

ChallengeRecordInfo challenge(int status, bool sentByPlayer) {
    ChallengeRecordInfo record;
    // Status and side together keep the ids apart: a lost challenge that was received gets 4004, a
    // draw that was sent 4007.
    record.challengeId = 4000 + status * 2 + (sentByPlayer ? 1 : 0);
    record.challenger = sentByPlayer;
    record.target = 1002;
    record.nickname = longName();
    record.stake = 500;
    record.manifesto = KRGameHelper::isChineseLanguage() ? "来比一比谁跳得更远吧！" : "Bet you cannot beat this!";
    record.remainingTime = 23 * 3600 + 59 * 60 + 59;
    // The scores have to agree with the status: won is 9876 to 1234, lost 1234 to 8765, a draw
    // 9876 on both sides.
    record.oneselfScore = status == 2 ? 1234 : 9876;
    record.targetScore = status == 1 ? 1234 : status == 3 ? 9876 : 8765;
    record.status = status;
    return record;
}

std::vector<ChallengeRecordInfo> challenges() {
    return {challenge(0, false), challenge(0, true), challenge(1, true), challenge(2, false), challenge(3, true)};
}

std::vector<RecommendedTargetInfo> targets() {
    std::vector<RecommendedTargetInfo> list;
    for (int i = 0; i < 5; ++i) {
        RecommendedTargetInfo target;
        target.uid = 2000 + i;
        target.nickname = i == 0 ? longName() : shortName() + std::to_string(i);
        list.push_back(target);
    }
    return list;
}

PXAdsData ads() {
    PXAdsData data;
    for (int i = 0; i < 2; ++i) {
        PXGameAdsData game;
        game.gameid = 7 + i;
        game.name = i == 0 ? longName() : shortName();
        game.description = KRGameHelper::isChineseLanguage() ? "轻点屏幕，跳过每一块石头，收集金币，解锁一百个角色。"
                                                            : "Tap to hop over every stone, collect gold and "
                                                              "unlock a hundred characters.";
        data.games.push_back(game);
    }
    data.platforms.push_back(PXPlatformAdsData());
    return data;
}

void setProgress(int score, int best) {
    // Gold is only topped up: 12 becomes 98765, while a larger sum stays as it is.
    if (TovaGlobal::getGold() < kGold) TovaGlobal::addGold(kGold - TovaGlobal::getGold());
    KRUserData::setIntForKey(KRGlobal::kUserScoreKey, best);
    KRGlobal::setGameScore(score);
}

void setSavedTask(int reached, bool finished) {
    TovaGlobal::setPaperLevel1Finish();
    TovaGlobal::setHaveDiscount(true);
    TovaGlobal::setDiscountTaskFinish(finished);
    TovaGlobal::setDiscountTaskIndex(0);
    TovaGlobal::setDiscountRoleIndex(kGoldRole);
    TovaGlobal::setDiscountScore(reached);
    TovaGlobal::setDiscountTaskBeginOrFinishTime();
}

// Task index, role and time stay as they were; setSavedTask() writes them anew.
void clearSavedTask() {
    TovaGlobal::setHaveDiscount(false);
    TovaGlobal::setDiscountTaskFinish(false);
    TovaGlobal::setDiscountScore(0);
}

// The timer takes the time elapsed, not the time left: 43200 is the whole wait, and kGiftElapsed
// is 43200 - 43117 = 83 seconds.
void setGift(bool ready) {
    TovaGlobal::setGiftCurIndex(3);
    TovaGlobal::setGiftCurTime(ready ? 43200 : kGiftElapsed);
    TovaGlobal::setGiftHavePop(true);
}

}  // namespace gallerysamples
