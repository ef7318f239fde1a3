#pragma once
// Notice: not enough gold. Its ok button pulses; ok or close closes it.
#include "ui/KRBaseDlg.h"

class KRNullGold : public KRBaseDlg {
public:
    static constexpr const char* kLayoutName = "NullGold.xml";

    static KRNullGold* create();
    KRNullGold();

    bool init() override;
    void clickBtnBegan(eng::Node* button) override;
};
