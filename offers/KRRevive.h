#pragma once
// The revive offer of a run's first death: pay platform credits, watch a rewarded video, or give
// up. The answer goes out as the revive event (1 revived, 0 declined); a video's end is awaited
// by the HUD, which the dialog tells with kVideoStartedMessage when it starts one. Credits buy a
// revive kept in the store (KRCreditGrants), spent at once while the dialog waits, or by the next
// credit revive when the platform's success came after the dialog had given up.
#include <string>

#include "ui/KRBaseDlg.h"

class KRRevive : public KRBaseDlg {
public:
    static constexpr const char* kLayoutName = "Revive.xml";
    static constexpr const char* kWaitTag = "ConsumeCredit";
    static constexpr int kMaxCreditShown = 9999;
    static constexpr int kLoginZOrder = 99999;
    static constexpr int kNullPXZOrder = 9999;
    static constexpr int kVideoStartedMessage = 1;

    static KRRevive* create();
    KRRevive();
    bool init() override;

    void flushOnce();
    // The revive's price.
    void flush();
    // The credit balance.
    void freshPX();
    void clickBtnBegan(eng::Node* button) override;
    // A tap outside does nothing.
    void clickOutPanel() override;
    void clickCloseBtn();
    void clickOkBtn();

private:
    void clickVideoBtn();
    void clickCreditBtn();
    void reviveWithPaidRevive();
    static int price();

    std::string pxAndADKey_ = "pxAndAD";
    std::string pxBtnKey_ = "pxBtn4";
    std::string adBtnKey_ = "adBtn4";
    std::string closeKey_ = "closeBtn";
    std::string balanceKey_ = "PX";
    std::string priceKey_ = "px4";
};
