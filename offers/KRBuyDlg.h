#pragma once
// Sells one role for its price in gold or platform credits. A sale grants the role, updates
// the gift and discount offers, tells the opener the role's id and announces the role change;
// too little gold or credit opens the matching notice instead, and a guest is asked to sign
// in first. Buttons are ignored once the dialog has begun to close or while a credit payment
// is awaited.
#include "engine/armature/Armature.h"
#include "roles/RoleInfo.h"
#include "ui/KRBaseDlg.h"

class KRBuyDlg : public KRBaseDlg {
public:
    static constexpr const char* kLayoutName = "BuyDlg.xml";
    // Wider price labels are scaled down to this width.
    static constexpr float kMaxPriceWidth = 65.f;
    static constexpr float kGoldPriceShift = 5.f;
    static constexpr int kDialogZOrder = 9999;
    // Tag of the wait indicator while the credit payment is awaited.
    static constexpr const char* kBuyWaitTag = "buy role";

    static KRBuyDlg* create(const RoleInfo& info);

    explicit KRBuyDlg(const RoleInfo& info);

    bool init() override;
    void flushOnce();
    void flush();
    // Whether the purse holds the price (always, for a credit role while nobody is signed in).
    bool canAfford() const;
    void clickOkBtn();
    void clickPXRole();
    void clickGoldRole();
    void clickCloseBtn();
    void clickOutPanel() override;
    void clickBtnBegan(eng::Node* button) override;
    // No buttons while closing or while the credit payment is awaited.
    bool takesButtons() const override;

    const RoleInfo& getInfo() const { return info; }
    eng::Armature* getRoleArmature() const { return roleArmature; }
    bool isAwaitingPayment() const { return awaitingPayment; }

protected:
    RoleInfo info;
    eng::Armature* roleArmature = nullptr;  // in the placeholder's parent; null when it could not be made

private:
    // Grants the role and does the bookkeeping of a sale.
    void completeSale();
    // Tells the opener the role's id and announces the role change.
    void announceSale();
    void onCreditConsumed(bool ok);
    // Adds `dialog` to this dialog's parent above it, when there is one.
    void openBeside(eng::Node* dialog);
    bool awaitingPayment = false;
};
