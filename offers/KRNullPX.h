#pragma once
// The credits notice: as opened from a credit button it explains credits; callers that spend
// credits switch its picture to "not enough credits". Its ok button leads to the platform's
// page of other games.
#include "ui/KRBaseDlg.h"

class KRNullPX : public KRBaseDlg {
public:
    static constexpr const char* kLayoutName = "NullPX.xml";
    static constexpr const char* kNotEnoughFrame = "NotEnoughPX.png";

    static KRNullPX* create();
    KRNullPX();

    bool init() override;
    // Shows "not enough credits".
    void refreshContentFromChallengeAndBuy();
    void clickBtnBegan(eng::Node* button) override;
};
