#pragma once
// The challenge rules, in the device's language; "closeBtn" closes them.
#include <string>

#include "ui/KRBaseDlg.h"

class KRChallengeRules : public KRBaseDlg {
public:
    static constexpr const char* kCloseBtn = "closeBtn";

    static std::string getRulesXml();
    static KRChallengeRules* create();
    KRChallengeRules();

    void clickBtnBegan(eng::Node* button) override;
};
