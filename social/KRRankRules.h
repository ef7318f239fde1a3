#pragma once
// The ranking rules: the daily and weekly rewards of the player's rank, the rewards of the next
// better rank (or the crown of the first place) and the payout times. Both answers keep the
// dialog alive until they arrive.
#include <string>

#include "platform/KRPlatformRecords.h"
#include "ui/KRBaseDlg.h"

class KRRankRules : public KRBaseDlg {
public:
    static constexpr const char* kCloseBtn = "closeBtn";
    static constexpr const char* kCurRank = "curRank";
    static constexpr const char* kCurDay = "curPXDay";
    static constexpr const char* kCurWeek = "curPXWeek";
    static constexpr const char* kDayDesc = "dayDesc";
    static constexpr const char* kWeek1Desc = "week1Desc";
    static constexpr const char* kWeek2Desc = "week2Desc";
    static constexpr const char* kFirst = "first";
    static constexpr const char* kTargetLayer = "targetLayer";
    static constexpr const char* kTargetRank = "targetRank";
    static constexpr const char* kTargetDay = "targetPXDay";
    static constexpr const char* kTargetWeek = "targetPXWeek";

    // The layout in the device's language.
    static std::string getRankRulesXml();

    static KRRankRules* create(int rank);
    explicit KRRankRules(int rank);

    bool init() override;
    // Shows the rank and asks for its rewards and, below the first place, the better rank's.
    void flush();
    void clickBtnBegan(eng::Node* button) override;

    int getRank() const { return rank; }

    // The answers to the reward requests of the rank and of the better rank.
    void showRankingAward(const RankingAwardInfo& info);
    void showBetterAward(bool ok, bool better, const RankingBetterAwardInfo& info);

private:
    void hideTargetLayer();

    int rank;
};
