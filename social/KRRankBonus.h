#pragma once
// The notice of a ranking reward: the rank reached and the credits won, with a pulsing ok button.
// Whatever closes it (the ok button or a tap outside) tells the opener once, with message 0.
#include <string>

#include "ui/KRBaseDlg.h"

// One reward as the notice shows it. The second resource is carried, never shown.
struct RankAwardInfo {
    std::string text;
    int rank = 0;
    int credit = 0;
    int second = 0;
};

class KRRankBonus : public KRBaseDlg {
public:
    static constexpr const char* kRankKey = "rank";
    static constexpr const char* kCreditKey = "pxNum";
    static constexpr const char* kOkBtn = "okBtn";
    static constexpr const char* kOkContent = "okContent";

    // The layout of the daily or weekly notice in the device's language.
    static std::string getRankBonusXml(bool weekly);

    static KRRankBonus* create(bool weekly, const RankAwardInfo& info);
    KRRankBonus(bool weekly, const RankAwardInfo& info);

    bool init() override;
    // Rank and credits into their labels; the ok button and its text pulse.
    void flush();
    void clickBtnBegan(eng::Node* button) override;

    bool isWeekly() const { return weekly; }
    const RankAwardInfo& getAwardInfo() const { return awardInfo; }

protected:
    // Reports 0 to the opener as it closes.
    void willClose() override;

private:
    bool weekly;
    RankAwardInfo awardInfo;
};
